// What both ends of the command protocol must agree on: command numbers, result codes, the
// version tag, and the limits and time-outs every endpoint of this system applies.
#pragma once

#include <array>
#include <cstdint>

namespace Quorvel::CredentialProviderUICommand {

// Result codes that open every reply. Only kSuccess is followed by data.
enum Result : std::int32_t {
  kSuccess = 0,
  kFailure = 1,
  kUnknownCommand = 2,
  kMalformed = 3,
};

// Commands of the credential provider's pipe (sent by a session agent).
enum ProviderCommand : std::uint32_t {
  kProviderGetVersion = 1,
  kProviderGetToken = 2,
  kProviderInputPassword = 3,
  kProviderInputPasswordCanceled = 4,
};

// Commands of a session agent's pipe (sent by the credential provider).
enum AgentCommand : std::uint32_t {
  kAgentGetVersion = 1,
  kAgentAttach = 2,
  kAgentDetach = 3,
  kAgentShowInputPassword = 4,
  kAgentCancelInputPassword = 5,
};

// Four little-endian u32 values 1, 0, 0, 1.
inline constexpr std::array<std::uint8_t, 16> kVersionTag = {1, 0, 0, 0, 0, 0, 0, 0,
                                                             0, 0, 0, 0, 1, 0, 0, 0};

inline constexpr std::uint32_t kPipeBufferSize = 1024;
inline constexpr std::uint32_t kTokenKeyLength = 16;
inline constexpr std::uint32_t kConnectTimeoutMs = 1000;
// No peer may hold the password-dialog thread longer than this by accepting and never answering.
inline constexpr std::uint32_t kReplyTimeoutMs = 5000;
// Nothing the protocol carries comes near this; a larger message is refused with one reply 1.
inline constexpr std::size_t kMaxMessageSize = 64 * 1024;

}  // namespace Quorvel::CredentialProviderUICommand
