// The credential of one attached agent: an id that travels in clear and a 16-byte AES key that
// travels only sealed. The key is kept in wiping storage.
#pragma once

#include <cstdint>

#include "foundation/secure/random.h"
#include "foundation/secure/wiping_containers.h"

class CEnDecrypt;

namespace Quorvel::CredentialProviderUICommand {

class CToken {
 public:
  CToken() = default;
  CToken(std::uint32_t id, Secure::STL::ByteVector key) : m_id(id), m_key(std::move(key)) {}
  CToken(const CToken&) = default;
  CToken& operator=(const CToken&) = default;
  virtual ~CToken() = default;

  // A new token: a nonzero id and 16 key bytes, both straight from the system's cryptographic
  // random source (a generator seeded with 32 bits would make every key one of 2^32).
  // Throws std::runtime_error when the source fails.
  void Generate(Secure::RandomSource random = Secure::GenerateRandom);

  // Sets up `cipher` as AES-128-CBC from a zero IV under the key, for this token's envelopes.
  // Throws when the token has no 16-byte key.
  void InitializeCipher(CEnDecrypt& cipher) const;

  std::uint32_t GetId() const { return m_id; }
  const Secure::STL::ByteVector& GetKey() const { return m_key; }
  // A token is usable only with a nonzero id and a key of exactly 16 bytes.
  bool IsUsable() const;
  void Clear();

 private:
  std::uint32_t m_id = 0;
  Secure::STL::ByteVector m_key;
};

}  // namespace Quorvel::CredentialProviderUICommand
