#include "foundation/crypto/chain_mode.h"

#include <cstring>

#include "foundation/secure/wipe.h"

namespace {

constexpr std::int32_t kBlock = 16;

inline void XorBlock(std::uint8_t* into, const std::uint8_t* from) noexcept {
  for (int i = 0; i < kBlock; ++i) {
    into[i] ^= from[i];
  }
}

// Holds one block of look-behind and zeroes it on every way out.
struct WipedBlock {
  std::uint8_t bytes[kBlock];
  ~WipedBlock() { Secure::SecureZero(bytes, sizeof bytes); }
};

}  // namespace

int CChainModeImp::SetIV(CEnDecryptImp* cipher, const std::uint8_t* iv, std::int32_t length) {
  const std::int32_t block = cipher != nullptr ? cipher->GetBlockSize() : kBlock;
  if (length < 0 || length > block || (length > 0 && iv == nullptr)) {
    throw ENDECRYPT_ERROR_IV_LENGTH;
  }
  Secure::STL::ByteVector fresh(static_cast<std::size_t>(block), 0);
  if (length > 0) {
    std::memcpy(fresh.data(), iv, static_cast<std::size_t>(length));
  }
  m_chain = fresh;
  m_iv = std::move(fresh);
  return 0;
}

void CChainModeImp::Reset(CEnDecryptImp*) {
  if (!m_iv.empty() && m_chain.size() == m_iv.size()) {
    std::memcpy(m_chain.data(), m_iv.data(), m_iv.size());
  }
}

// CBC needs no whole-length temporary for in-place work: encryption reads each plaintext block
// before it writes the same block, and decryption keeps one ciphertext block of look-behind.
// Whatever a block function throws, the chain goes back to the IV first, so the next call
// starts afresh.

int CChainModeCBCImp::Encrypt(CEnDecryptImp* cipher, const std::uint8_t* in, std::uint8_t* out, std::int32_t length) {
  if (cipher == nullptr || m_chain.size() != static_cast<std::size_t>(kBlock)) {
    throw ENDECRYPT_ERROR_ENCRYPT_BLOCK;
  }
  std::uint8_t* chain = m_chain.data();
  try {
    for (std::int32_t offset = 0; offset < length; offset += kBlock) {
      XorBlock(chain, in + offset);
      const int rc = cipher->EncryptBlock(chain, out + offset);
      if (rc != 0) {
        Reset(cipher);
        return rc;
      }
      std::memcpy(chain, out + offset, kBlock);
    }
  } catch (...) {
    Reset(cipher);
    throw;
  }
  return 0;
}

int CChainModeCBCImp::Decrypt(CEnDecryptImp* cipher, const std::uint8_t* in, std::uint8_t* out, std::int32_t length) {
  if (cipher == nullptr || m_chain.size() != static_cast<std::size_t>(kBlock)) {
    throw ENDECRYPT_ERROR_DECRYPT_BLOCK;
  }
  std::uint8_t* chain = m_chain.data();
  WipedBlock cipherText;
  try {
    for (std::int32_t offset = 0; offset < length; offset += kBlock) {
      std::memcpy(cipherText.bytes, in + offset, kBlock);
      const int rc = cipher->DecryptBlock(cipherText.bytes, out + offset);
      if (rc != 0) {
        Reset(cipher);
        return rc;
      }
      XorBlock(out + offset, chain);
      std::memcpy(chain, cipherText.bytes, kBlock);
    }
  } catch (...) {
    Reset(cipher);
    throw;
  }
  return 0;
}
