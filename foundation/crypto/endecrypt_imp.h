// The block-cipher half of CEnDecrypt: a small class family with AES as its one member.
#pragma once

#include <cstdint>

#include "foundation/crypto/aes_block.h"
#include "foundation/crypto/endecrypt_error.h"

class CEnDecryptImp {
 public:
  virtual ~CEnDecryptImp() = default;
  CEnDecryptImp(const CEnDecryptImp&) = delete;
  CEnDecryptImp& operator=(const CEnDecryptImp&) = delete;

  // Each returns 0 or throws a _tagENDECRYPTERROR value.
  virtual int SetKey(const std::uint8_t* key, std::int32_t keyLength, std::int32_t blockLength) = 0;
  virtual int EncryptBlock(const std::uint8_t* in, std::uint8_t* out) = 0;
  virtual int DecryptBlock(const std::uint8_t* in, std::uint8_t* out) = 0;

  std::int32_t GetBlockSize() const noexcept { return m_blockSize; }
  std::int32_t GetKeyLength() const noexcept { return m_keyLength; }

 protected:
  CEnDecryptImp() = default;

  std::int32_t m_blockSize = 16;
  std::int32_t m_keyLength = 0;
};

class CEnDecryptAESImp final : public CEnDecryptImp {
 public:
  CEnDecryptAESImp() noexcept;
  ~CEnDecryptAESImp() override;

  int SetKey(const std::uint8_t* key, std::int32_t keyLength, std::int32_t blockLength) override;
  int EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  int DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override;

 private:
  void ClearSchedules() noexcept;

  Aes::KeySchedule m_encrypt;
  Aes::KeySchedule m_decrypt;
};
