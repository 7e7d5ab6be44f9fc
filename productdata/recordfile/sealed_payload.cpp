#include "productdata/recordfile/sealed_payload.h"

#include "foundation/crypto/endecrypt.h"
#include "foundation/crypto/hash.h"
#include "foundation/envelope/envelope.h"

namespace Quorvel::RecordFile {

namespace {

constexpr std::int32_t kFillerCount = 4;
constexpr std::int32_t kKeySize = 16;

using Envelope = IO::EncryptHash::CSerializerT<Secure::STL::ByteVector>;
using Opener = IO::EncryptHash::CDeserializerT<Secure::STL::ByteVector>;

struct CEnvelopeTools {
  explicit CEnvelopeTools(const Secure::STL::ByteVector& key) : hash(&kMd5) {
    if (key.size() != static_cast<std::size_t>(kKeySize)) {
      throw Envelope::INVALID_ENVELOPE;
    }
    CreateEnDecrypt(ENDECRYPT_ALGORITHM_AES, ENDECRYPT_CHAIN_MODE_CBC, cipher);
    cipher.Initialize(key.data(), kKeySize, 16);
  }
  static constexpr int kMd5 = Hash::HASH_TYPE_MD5;
  Hash::CHash hash;
  CEnDecrypt cipher;
};

}  // namespace

Secure::STL::ByteVector SealPayload(const Secure::STL::ByteVector& payload, const Secure::STL::ByteVector& key) {
  CEnvelopeTools tools(key);
  Secure::STL::ByteVector sealed;
  Object::CObject<Envelope> envelope(new Envelope());
  envelope->m_fillerCount = kFillerCount;
  envelope->m_hash = &tools.hash;
  envelope->m_cipher = &tools.cipher;
  envelope->m_payload = &payload;
  envelope->Output().Reset(new IO::CStreamWriterSTLContainerImpl<Secure::STL::ByteVector>(&sealed));
  envelope->Serialize();
  return sealed;
}

Secure::STL::ByteVector OpenSealed(const unsigned char* sealed, std::size_t size, const Secure::STL::ByteVector& key) {
  CEnvelopeTools tools(key);
  Secure::STL::ByteVector buffer(sealed, sealed + size);
  Object::CObject<Opener> opener(new Opener());
  opener->m_fillerCount = kFillerCount;
  opener->m_hash = &tools.hash;
  opener->m_cipher = &tools.cipher;
  IO::CStreamReaderMemoryImpl reader(buffer.data(), buffer.size());
  opener->UnsealInPlace(reader, buffer);
  return Secure::STL::ByteVector(reader.Current(), reader.Current() + reader.Remaining());
}

}  // namespace Quorvel::RecordFile
