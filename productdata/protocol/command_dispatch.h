// The frame both command servers put around their commands: the command number is read, the
// command's handler runs, and a reply that is only a result code goes back unless the handler
// wrote its own success reply or must not touch the pipe any more.
#pragma once

#include <cstdint>
#include <span>

#include "productdata/protocol/channels.h"
#include "productdata/protocol/message_reader.h"
#include "productdata/protocol/protocol_constants.h"

namespace Quorvel::CredentialProviderUICommand {

// A handler's answer when a listener destroyed the server while it was told: nothing may touch
// the server or its pipe again.
inline constexpr std::int32_t kTargetGone = -1;

// Writes a reply that is only `result`. A reply that cannot be written is dropped: nobody is
// left to tell, and the server goes on with the next request.
void SendResultReply(IReplyChannel& channel, std::int32_t result) noexcept;

// GetVersion: result 0 and the version tag; the request carries nothing after the command.
std::int32_t ReplyVersion(CMessageReader& body, IReplyChannel& channel);

// Hands one received message to `handle(command, body)`, which answers kSuccess after writing
// its own reply, kTargetGone, or the code to send. A message that is empty, too large or too
// short for a command number is answered 1 without reaching `handle`. Never throws.
template <class Handle>
void DispatchCommand(std::span<const std::uint8_t> message, IReplyChannel& channel, Handle&& handle) noexcept {
  std::int32_t result = kFailure;
  try {
    CMessageReader reader(message);
    std::uint32_t command = 0;
    if (!message.empty() && message.size() <= kMaxMessageSize && reader.ReadU32(command)) {
      result = handle(command, reader);
    }
  } catch (...) {
    result = kFailure;
  }
  if (result != kSuccess && result != kTargetGone) SendResultReply(channel, result);
}

}  // namespace Quorvel::CredentialProviderUICommand
