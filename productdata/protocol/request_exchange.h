// The client's half of a request on either pipe: requests that are only a command number, and
// the two replies the protocol gives without a sealed body.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "productdata/protocol/channels.h"

namespace Quorvel::CredentialProviderUICommand {

// A request that is the command number alone.
std::vector<std::uint8_t> CommandOnlyRequest(std::uint32_t command);

// True when the 4-byte reply is exactly result 0.
bool IsPlainSuccess(const std::vector<std::uint8_t>& reply);
// True when the reply is result 0 followed by exactly 16 bytes, which are copied to `tag`.
bool ParseVersionReply(const std::vector<std::uint8_t>& reply, std::array<std::uint8_t, 16>& tag);

// One exchange that succeeds only on a reply of exactly result 0. Never throws.
bool ExchangeForSuccess(ICommandChannel& channel, const std::vector<std::uint8_t>& request) noexcept;
// The same for a request that is `command` alone.
bool ExchangeCommandForSuccess(ICommandChannel& channel, std::uint32_t command) noexcept;
// GetVersion, whose command number differs between the pipes; the caller compares the tag.
bool ExchangeForVersion(ICommandChannel& channel, std::uint32_t command, std::array<std::uint8_t, 16>& tag) noexcept;

}  // namespace Quorvel::CredentialProviderUICommand
