#include "foundation/envelope/seal.h"

#include "foundation/crypto/endecrypt.h"
#include "foundation/crypto/hash.h"
#include "foundation/io/container_writer.h"
#include "foundation/io/memory_reader.h"

namespace IO::EncryptHash {

namespace {

// The cipher and digest of one envelope, keyed for it; false for a key of another size.
struct CSealTools {
  bool Prepare(const Secure::STL::ByteVector& key) {
    if (key.size() != kSealKeySize) return false;
    CreateEnDecrypt(ENDECRYPT_ALGORITHM_AES, ENDECRYPT_CHAIN_MODE_CBC, cipher);
    cipher.Initialize(key.data(), static_cast<std::int32_t>(kSealKeySize), 16);
    return true;
  }
  static constexpr int kMd5 = Hash::HASH_TYPE_MD5;
  Hash::CHash hash{&kMd5};
  CEnDecrypt cipher;
};

}  // namespace

Secure::STL::ByteVector Seal(const Secure::STL::ByteVector& key, const std::uint8_t* payload, std::size_t size,
                             std::string_view header) {
  using Sealer = CSerializerT<Secure::STL::ByteVector>;
  CSealTools tools;
  if (!tools.Prepare(key)) {
    throw Sealer::INVALID_ENVELOPE;
  }
  const Secure::STL::ByteVector plain(payload, payload + size);
  Secure::STL::ByteVector sealed;
  Object::CObject<Sealer> sealer(new Sealer());
  sealer->m_header.assign(header.data(), header.size());
  sealer->m_fillerCount = kSealFillerCount;
  sealer->m_hash = &tools.hash;
  sealer->m_cipher = &tools.cipher;
  sealer->m_payload = &plain;
  sealer->Output().Reset(new CStreamWriterSTLContainerImpl<Secure::STL::ByteVector>(&sealed));
  sealer->Serialize();
  return sealed;
}

Secure::STL::ByteVector Open(const Secure::STL::ByteVector& key, const std::uint8_t* sealed, std::size_t size,
                             std::string_view header) {
  using Opener = CDeserializerT<Secure::STL::ByteVector>;
  CSealTools tools;
  if (!tools.Prepare(key)) {
    throw Opener::INVALID_ENVELOPE;
  }
  Secure::STL::ByteVector buffer(sealed, sealed + size);
  Object::CObject<Opener> opener(new Opener());
  opener->m_header.assign(header.data(), header.size());
  opener->m_fillerCount = kSealFillerCount;
  opener->m_hash = &tools.hash;
  opener->m_cipher = &tools.cipher;
  CStreamReaderMemoryImpl reader(buffer.data(), buffer.size());
  opener->UnsealInPlace(reader, buffer);
  return Secure::STL::ByteVector(reader.Current(), reader.Current() + reader.Remaining());
}

}  // namespace IO::EncryptHash
