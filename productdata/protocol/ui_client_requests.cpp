#include "productdata/protocol/ui_client_requests.h"

#include "productdata/protocol/message_writer.h"
#include "productdata/protocol/protocol_constants.h"

namespace Quorvel::CredentialProviderUICommand {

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

bool CCPUIClientCommands::GetVersion(std::array<std::uint8_t, 16>& tag) {
  return ExchangeForVersion(m_channel, kAgentGetVersion, tag);
}

bool CCPUIClientCommands::Attach(std::int32_t providerId) {
  try {
    std::vector<std::uint8_t> request = CommandOnlyRequest(kAgentAttach);
    CMessageWriterT<std::vector<std::uint8_t>>(request).WriteI32(providerId);
    return ExchangeForSuccess(m_channel, request);
  } catch (...) {
    return false;
  }
}

bool CCPUIClientCommands::Detach() { return ExchangeCommandForSuccess(m_channel, kAgentDetach); }

bool CCPUIClientCommands::ShowInputPassword(const CInputPasswordParam& request) {
  try {
    return ExchangeForSuccess(m_channel, BuildShowInputPasswordRequest(request, m_text));
  } catch (...) {
    return false;
  }
}

bool CCPUIClientCommands::CancelInputPassword() {
  return ExchangeCommandForSuccess(m_channel, kAgentCancelInputPassword);
}

}  // namespace Quorvel::CredentialProviderUICommand
