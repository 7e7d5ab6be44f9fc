#include "productdata/protocol/request_exchange.h"

#include <algorithm>

#include "productdata/protocol/message_writer.h"

namespace Quorvel::CredentialProviderUICommand {

std::vector<std::uint8_t> CommandOnlyRequest(std::uint32_t command) {
  std::vector<std::uint8_t> request;
  CMessageWriterT<std::vector<std::uint8_t>>(request).WriteU32(command);
  return request;
}

bool IsPlainSuccess(const std::vector<std::uint8_t>& reply) {
  return reply.size() == 4 && reply[0] == 0 && reply[1] == 0 && reply[2] == 0 && reply[3] == 0;
}

bool ParseVersionReply(const std::vector<std::uint8_t>& reply, std::array<std::uint8_t, 16>& tag) {
  if (reply.size() != 20 || reply[0] != 0 || reply[1] != 0 || reply[2] != 0 || reply[3] != 0) return false;
  std::copy(reply.begin() + 4, reply.end(), tag.begin());
  return true;
}

bool ExchangeForSuccess(ICommandChannel& channel, const std::vector<std::uint8_t>& request) noexcept {
  try {
    std::vector<std::uint8_t> reply;
    return channel.Exchange(request, reply) && IsPlainSuccess(reply);
  } catch (...) {
    return false;
  }
}

bool ExchangeCommandForSuccess(ICommandChannel& channel, std::uint32_t command) noexcept {
  try {
    return ExchangeForSuccess(channel, CommandOnlyRequest(command));
  } catch (...) {
    return false;
  }
}

bool ExchangeForVersion(ICommandChannel& channel, std::uint32_t command, std::array<std::uint8_t, 16>& tag) noexcept {
  try {
    std::vector<std::uint8_t> reply;
    return channel.Exchange(CommandOnlyRequest(command), reply) && ParseVersionReply(reply, tag);
  } catch (...) {
    return false;
  }
}

}  // namespace Quorvel::CredentialProviderUICommand
