#include "productdata/protocol/ui_client_requests.h"

#include <algorithm>

#include "productdata/protocol/message_writer.h"
#include "productdata/protocol/protocol_constants.h"

namespace Quorvel::CredentialProviderUICommand {
namespace {

std::vector<std::uint8_t> CommandOnly(std::uint32_t command) {
  std::vector<std::uint8_t> request;
  CMessageWriterT<std::vector<std::uint8_t>>(request).WriteU32(command);
  return request;
}

}  // namespace

bool IsPlainSuccess(const std::vector<std::uint8_t>& reply) {
  return reply.size() == 4 && reply[0] == 0 && reply[1] == 0 && reply[2] == 0 && reply[3] == 0;
}

bool ParseVersionReply(const std::vector<std::uint8_t>& reply, std::array<std::uint8_t, 16>& tag) {
  if (reply.size() != 20 || reply[0] != 0 || reply[1] != 0 || reply[2] != 0 || reply[3] != 0) return false;
  std::copy(reply.begin() + 4, reply.end(), tag.begin());
  return true;
}

std::vector<std::uint8_t> BuildShowInputPasswordRequest(const CInputPasswordParam& request, ITextCodec& text) {
  std::vector<std::uint8_t> message;
  CMessageWriterT<std::vector<std::uint8_t>> writer(message);
  writer.WriteU32(kAgentShowInputPassword);
  writer.WriteI32(request.GetMode());
  writer.WriteU32(static_cast<std::uint32_t>(request.GetUsers().size()));
  for (const auto& user : request.GetUsers()) {
    writer.WriteWString(ToWireText(text, user.GetAccount()));
    writer.WriteWString(ToWireText(text, user.GetDisplayName()));
    writer.WriteI64(user.GetUserValue());
  }
  return message;
}

bool CCPUIClientCommands::ExchangeForSuccess(const std::vector<std::uint8_t>& request) {
  try {
    std::vector<std::uint8_t> reply;
    return m_channel.Exchange(request, reply) && IsPlainSuccess(reply);
  } catch (...) {
    return false;
  }
}

bool CCPUIClientCommands::GetVersion(std::array<std::uint8_t, 16>& tag) {
  try {
    std::vector<std::uint8_t> reply;
    return m_channel.Exchange(CommandOnly(kAgentGetVersion), reply) && ParseVersionReply(reply, tag);
  } catch (...) {
    return false;
  }
}

bool CCPUIClientCommands::Attach(std::int32_t providerId) {
  std::vector<std::uint8_t> request = CommandOnly(kAgentAttach);
  CMessageWriterT<std::vector<std::uint8_t>>(request).WriteI32(providerId);
  return ExchangeForSuccess(request);
}

bool CCPUIClientCommands::Detach() { return ExchangeForSuccess(CommandOnly(kAgentDetach)); }

bool CCPUIClientCommands::ShowInputPassword(const CInputPasswordParam& request) {
  try {
    return ExchangeForSuccess(BuildShowInputPasswordRequest(request, m_text));
  } catch (...) {
    return false;
  }
}

bool CCPUIClientCommands::CancelInputPassword() { return ExchangeForSuccess(CommandOnly(kAgentCancelInputPassword)); }

}  // namespace Quorvel::CredentialProviderUICommand
