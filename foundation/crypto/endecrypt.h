// CEnDecrypt: the system's one symmetric cipher, AES with 16-, 24- or 32-byte keys in CBC mode
// from an all-zero initial vector. It adds no padding: callers hand it whole 16-byte blocks.
// Every failure is a thrown _tagENDECRYPTERROR value.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/crypto/chain_mode.h"
#include "foundation/crypto/endecrypt_error.h"
#include "foundation/crypto/endecrypt_imp.h"

enum {
  ENDECRYPT_ALGORITHM_AES = 2,
  ENDECRYPT_CHAIN_MODE_CBC = 2,
};

class CEnDecrypt {
 public:
  CEnDecrypt() noexcept;
  virtual ~CEnDecrypt();
  CEnDecrypt(const CEnDecrypt&) = delete;
  CEnDecrypt& operator=(const CEnDecrypt&) = delete;

  // SetKey, then the zero IV (which also resets the chain). Returns 0.
  int Initialize(const std::uint8_t* key, std::int32_t keyLength, std::int32_t blockLength);

  // With reset set the chain starts again from the IV; without it the chain continues from the
  // previous call. length must be a non-negative whole number of blocks. Returns 0.
  int Encrypt(const std::uint8_t* in, std::uint8_t* out, std::int32_t length, bool reset);
  int Decrypt(const std::uint8_t* in, std::uint8_t* out, std::int32_t length, bool reset);

  std::int32_t GetBlockSize() const;

  // The parts, for CreateEnDecrypt and for tests that set a known IV. Replacing the parts
  // destroys the previous ones.
  void SetParts(std::unique_ptr<CEnDecryptImp> cipher, std::unique_ptr<CChainModeImp> chain) noexcept;
  CEnDecryptImp* GetCipher() const noexcept { return m_cipher.get(); }
  CChainModeImp* GetChainMode() const noexcept { return m_chain.get(); }

 private:
  void RequireParts() const;
  void CheckLength(std::int32_t length) const;

  std::unique_ptr<CEnDecryptImp> m_cipher;
  std::unique_ptr<CChainModeImp> m_chain;
};

// Equips target with a cipher and chain mode: algorithm 2 (AES) and mode 2 (CBC) are the only
// ones. Returns 0; throws 1 or 2 for other numbers and 65539 when a part cannot be made.
int CreateEnDecrypt(int algorithm, int mode, CEnDecrypt* target);
inline int CreateEnDecrypt(int algorithm, int mode, CEnDecrypt& target) {
  return CreateEnDecrypt(algorithm, mode, &target);
}
