#include "productdata/protocol/token.h"

#include "productdata/protocol/protocol_constants.h"
#include "productdata/protocol/sealed_envelope_codec.h"

namespace Quorvel::CredentialProviderUICommand {

void CToken::Generate(Secure::RandomSource random) {
  std::uint32_t id = 0;
  // A zero id means "no token"; a source that keeps answering zero is broken.
  for (int attempt = 0; id == 0; ++attempt) {
    if (attempt == 64) throw std::runtime_error("random source yields only zero");
    random(&id, sizeof(id));
  }
  Secure::STL::ByteVector key(kTokenKeyLength);
  random(key.data(), key.size());
  m_id = id;
  m_key = std::move(key);
}

void CToken::InitializeCipher(CEnDecrypt& cipher) const { InitializeProtocolCipher(m_key, cipher); }

bool CToken::IsUsable() const { return m_id != 0 && m_key.size() == kTokenKeyLength; }

void CToken::Clear() {
  m_id = 0;
  m_key.clear();
  m_key.shrink_to_fit();
}

}  // namespace Quorvel::CredentialProviderUICommand
