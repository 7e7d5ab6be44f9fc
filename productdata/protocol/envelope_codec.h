// Seals and opens the protocol's two secret payloads (the token reply and the password answer)
// with a 16-byte key, as one sealed envelope without clear header and with 4 filler bytes.
// Both ends use the wiping form of the envelope. The interface keeps the message handling free
// of the cipher, so it can be exercised and fuzzed natively with any implementation.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/secure/wiping_containers.h"

namespace Quorvel::CredentialProviderUICommand {

class IEnvelopeCodec {
 public:
  virtual ~IEnvelopeCodec() = default;
  // Appends the envelope of `payload` under `key` to `out`. Throws when it cannot be made.
  virtual void Seal(const Secure::STL::ByteVector& key, std::span<const std::uint8_t> payload,
                    Secure::STL::ByteVector& out) = 0;
  // Opens `sealed` under `key` into `payload`. False when the envelope is not valid (not whole
  // blocks, length field too large, digest mismatch); `payload` is then empty.
  virtual bool Open(const Secure::STL::ByteVector& key, std::span<const std::uint8_t> sealed,
                    Secure::STL::ByteVector& payload) = 0;
};

}  // namespace Quorvel::CredentialProviderUICommand
