// The key that seals a GetToken reply, made on both ends from the request's 32-bit seed: the
// first four outputs of a standard MT19937 seeded with it, each written little-endian.
#pragma once

#include <cstdint>

#include "foundation/secure/wiping_containers.h"

namespace Quorvel::CredentialProviderUICommand {

Secure::STL::ByteVector DeriveReplyKey(std::uint32_t seed);

}  // namespace Quorvel::CredentialProviderUICommand
