#include "productdata/protocol/sealed_envelope_codec.h"

#include <stdexcept>

#include "foundation/crypto/endecrypt.h"
#include "foundation/envelope/seal.h"
#include "productdata/protocol/protocol_constants.h"

namespace Quorvel::CredentialProviderUICommand {

static_assert(kTokenKeyLength == IO::EncryptHash::kSealKeySize, "protocol keys are the envelope's keys");

void InitializeProtocolCipher(const Secure::STL::ByteVector& key, CEnDecrypt& cipher) {
  if (key.size() != kTokenKeyLength) throw std::invalid_argument("protocol keys are 16 bytes");
  CreateEnDecrypt(ENDECRYPT_ALGORITHM_AES, ENDECRYPT_CHAIN_MODE_CBC, cipher);
  cipher.Initialize(key.data(), static_cast<std::int32_t>(key.size()), 16);
}

void CSealedEnvelopeCodec::Seal(const Secure::STL::ByteVector& key, std::span<const std::uint8_t> payload,
                                Secure::STL::ByteVector& out) {
  if (key.size() != kTokenKeyLength) throw std::invalid_argument("protocol keys are 16 bytes");
  Secure::STL::ByteVector sealed;
  try {
    sealed = IO::EncryptHash::Seal(key, payload.data(), payload.size());
  } catch (IO::EncryptHash::CSealError) {
    throw std::runtime_error("the envelope cannot be made");
  }
  out.insert(out.end(), sealed.begin(), sealed.end());
}

bool CSealedEnvelopeCodec::Open(const Secure::STL::ByteVector& key, std::span<const std::uint8_t> sealed,
                                Secure::STL::ByteVector& payload) {
  payload.clear();
  if (key.size() != kTokenKeyLength) return false;
  try {
    payload = IO::EncryptHash::Open(key, sealed.data(), sealed.size());
    return true;
  } catch (...) {
    payload.clear();
    return false;
  }
}

}  // namespace Quorvel::CredentialProviderUICommand
