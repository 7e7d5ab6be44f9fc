// The chaining half of CEnDecrypt: CBC is its one member. The chain register carries over from
// one call to the next, so a call without a reset continues where the previous one stopped.
#pragma once

#include <cstdint>

#include "foundation/crypto/endecrypt_imp.h"
#include "foundation/secure/wiping_containers.h"

class CChainModeImp {
 public:
  virtual ~CChainModeImp() = default;
  CChainModeImp(const CChainModeImp&) = delete;
  CChainModeImp& operator=(const CChainModeImp&) = delete;

  // Up to one block of IV bytes, the rest zero; the chain register starts from it. Returns 0.
  virtual int SetIV(CEnDecryptImp* cipher, const std::uint8_t* iv, std::int32_t length);
  virtual void Reset(CEnDecryptImp* cipher);
  // length is a whole number of blocks (CEnDecrypt checks it); in and out may be the same buffer.
  virtual int Encrypt(CEnDecryptImp* cipher, const std::uint8_t* in, std::uint8_t* out, std::int32_t length) = 0;
  virtual int Decrypt(CEnDecryptImp* cipher, const std::uint8_t* in, std::uint8_t* out, std::int32_t length) = 0;

  bool HasIV() const noexcept { return !m_iv.empty(); }

 protected:
  CChainModeImp() = default;

  Secure::STL::ByteVector m_iv;
  Secure::STL::ByteVector m_chain;
};

class CChainModeCBCImp final : public CChainModeImp {
 public:
  CChainModeCBCImp() = default;

  int Encrypt(CEnDecryptImp* cipher, const std::uint8_t* in, std::uint8_t* out, std::int32_t length) override;
  int Decrypt(CEnDecryptImp* cipher, const std::uint8_t* in, std::uint8_t* out, std::int32_t length) override;
};
