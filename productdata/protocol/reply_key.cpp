#include "productdata/protocol/reply_key.h"

#include <random>

#include "foundation/secure/wipe.h"

namespace Quorvel::CredentialProviderUICommand {

Secure::STL::ByteVector DeriveReplyKey(std::uint32_t seed) {
  std::mt19937 generator(seed);
  Secure::STL::ByteVector key;
  key.reserve(16);
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t word = static_cast<std::uint32_t>(generator());
    for (int b = 0; b < 4; ++b) key.push_back(static_cast<std::uint8_t>(word >> (8 * b)));
  }
  // The generator's state reproduces the key.
  Secure::SecureZero(&generator, sizeof(generator));
  return key;
}

}  // namespace Quorvel::CredentialProviderUICommand
