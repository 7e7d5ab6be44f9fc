#include "productdata/protocol/command_dispatch.h"

#include <vector>

#include "productdata/protocol/message_writer.h"

namespace Quorvel::CredentialProviderUICommand {

void SendResultReply(IReplyChannel& channel, std::int32_t result) noexcept {
  try {
    std::vector<std::uint8_t> reply;
    CMessageWriterT<std::vector<std::uint8_t>>(reply).WriteI32(result);
    channel.Write(reply.data(), static_cast<std::uint32_t>(reply.size()));
  } catch (...) {
  }
}

std::int32_t ReplyVersion(CMessageReader& body, IReplyChannel& channel) {
  if (!body.AtEnd()) return kMalformed;
  std::vector<std::uint8_t> reply;
  CMessageWriterT<std::vector<std::uint8_t>> writer(reply);
  writer.WriteI32(kSuccess);
  writer.WriteBytes(kVersionTag.data(), kVersionTag.size());
  channel.Write(reply.data(), static_cast<std::uint32_t>(reply.size()));
  return kSuccess;
}

}  // namespace Quorvel::CredentialProviderUICommand
