#include "foundation/crypto/endecrypt.h"

#include <new>

CEnDecrypt::CEnDecrypt() noexcept = default;

CEnDecrypt::~CEnDecrypt() = default;

void CEnDecrypt::SetParts(std::unique_ptr<CEnDecryptImp> cipher, std::unique_ptr<CChainModeImp> chain) noexcept {
  m_cipher = std::move(cipher);
  m_chain = std::move(chain);
}

void CEnDecrypt::RequireParts() const {
  if (!m_cipher || !m_chain) {
    throw ENDECRYPT_ERROR_CREATE;
  }
}

void CEnDecrypt::CheckLength(std::int32_t length) const {
  // A negative count is a multiple of 16 as often as a positive one; it is never a length.
  const std::int32_t block = m_cipher->GetBlockSize();
  if (length < 0 || block <= 0 || length % block != 0) {
    throw ENDECRYPT_ERROR_BLOCK_LENGTH;
  }
}

int CEnDecrypt::Initialize(const std::uint8_t* key, std::int32_t keyLength, std::int32_t blockLength) {
  RequireParts();
  const int rc = m_cipher->SetKey(key, keyLength, blockLength);
  if (rc != 0) {
    return rc;
  }
  return m_chain->SetIV(m_cipher.get(), nullptr, 0);
}

int CEnDecrypt::Encrypt(const std::uint8_t* in, std::uint8_t* out, std::int32_t length, bool reset) {
  RequireParts();
  if (reset) {
    m_chain->Reset(m_cipher.get());
  }
  CheckLength(length);
  return m_chain->Encrypt(m_cipher.get(), in, out, length);
}

int CEnDecrypt::Decrypt(const std::uint8_t* in, std::uint8_t* out, std::int32_t length, bool reset) {
  RequireParts();
  if (reset) {
    m_chain->Reset(m_cipher.get());
  }
  CheckLength(length);
  return m_chain->Decrypt(m_cipher.get(), in, out, length);
}

std::int32_t CEnDecrypt::GetBlockSize() const {
  RequireParts();
  return m_cipher->GetBlockSize();
}

int CreateEnDecrypt(int algorithm, int mode, CEnDecrypt* target) {
  if (algorithm != ENDECRYPT_ALGORITHM_AES) {
    throw ENDECRYPT_ERROR_UNKNOWN_ALGORITHM;
  }
  if (mode != ENDECRYPT_CHAIN_MODE_CBC) {
    throw ENDECRYPT_ERROR_UNKNOWN_CHAIN_MODE;
  }
  if (target == nullptr) {
    throw ENDECRYPT_ERROR_CREATE;
  }
  std::unique_ptr<CEnDecryptImp> cipher(new (std::nothrow) CEnDecryptAESImp());
  std::unique_ptr<CChainModeImp> chain(new (std::nothrow) CChainModeCBCImp());
  if (!cipher || !chain) {
    throw ENDECRYPT_ERROR_CREATE;
  }
  target->SetParts(std::move(cipher), std::move(chain));
  return 0;
}
