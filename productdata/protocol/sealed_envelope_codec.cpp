#include "productdata/protocol/sealed_envelope_codec.h"

#include <stdexcept>

#include "foundation/crypto/endecrypt.h"
#include "foundation/crypto/hash.h"
#include "foundation/envelope/envelope.h"
#include "foundation/io/container_writer.h"
#include "foundation/io/memory_reader.h"
#include "productdata/protocol/protocol_constants.h"

namespace Quorvel::CredentialProviderUICommand {
namespace {

constexpr std::int32_t kFillerCount = 4;

// The cipher and digest one envelope needs, keyed for it.
struct CEnvelopeKit {
  explicit CEnvelopeKit(const Secure::STL::ByteVector& key) : hash(&kMd5) { InitializeProtocolCipher(key, cipher); }
  static constexpr int kMd5 = Hash::HASH_TYPE_MD5;
  CEnDecrypt cipher;
  Hash::CHash hash;
};

}  // namespace

void InitializeProtocolCipher(const Secure::STL::ByteVector& key, CEnDecrypt& cipher) {
  if (key.size() != kTokenKeyLength) throw std::invalid_argument("protocol keys are 16 bytes");
  CreateEnDecrypt(ENDECRYPT_ALGORITHM_AES, ENDECRYPT_CHAIN_MODE_CBC, cipher);
  cipher.Initialize(key.data(), static_cast<std::int32_t>(key.size()), 16);
}

void CSealedEnvelopeCodec::Seal(const Secure::STL::ByteVector& key, std::span<const std::uint8_t> payload,
                                Secure::STL::ByteVector& out) {
  CEnvelopeKit kit(key);
  const Secure::STL::ByteVector plain(payload.begin(), payload.end());
  Secure::STL::ByteVector sealed;
  IO::EncryptHash::CSerializerT<Secure::STL::ByteVector> sealer;
  sealer.m_fillerCount = kFillerCount;
  sealer.m_hash = &kit.hash;
  sealer.m_cipher = &kit.cipher;
  sealer.m_payload = &plain;
  sealer.Output().Create<IO::CStreamWriterSTLContainerImpl<Secure::STL::ByteVector>>(&sealed);
  try {
    sealer.Serialize();
  } catch (decltype(sealer)::_EXCEPTION) {
    throw std::runtime_error("the envelope cannot be made");
  }
  out.insert(out.end(), sealed.begin(), sealed.end());
}

bool CSealedEnvelopeCodec::Open(const Secure::STL::ByteVector& key, std::span<const std::uint8_t> sealed,
                                Secure::STL::ByteVector& payload) {
  payload.clear();
  if (key.size() != kTokenKeyLength) return false;
  try {
    CEnvelopeKit kit(key);
    Secure::STL::ByteVector buffer(sealed.begin(), sealed.end());
    IO::CStreamReaderMemoryImpl reader(buffer.data(), buffer.size());
    IO::EncryptHash::CDeserializerT<Secure::STL::ByteVector> opener;
    opener.m_fillerCount = kFillerCount;
    opener.m_hash = &kit.hash;
    opener.m_cipher = &kit.cipher;
    opener.UnsealInPlace(reader, buffer);
    const auto* begin = reader.Current();
    payload.assign(begin, begin + reader.Remaining());
    return true;
  } catch (...) {
    payload.clear();
    return false;
  }
}

}  // namespace Quorvel::CredentialProviderUICommand
