#include "sessionagent/cp_ui_server_handler.h"

#include <algorithm>

#include "productdata/protocol/command_dispatch.h"
#include "productdata/protocol/message_writer.h"
#include "productdata/protocol/protocol_constants.h"
#include "sessionagent/cp_client_commands.h"

namespace Quorvel::CredentialProviderUICommand {
CCPUIServerHandler::CCPUIServerHandler(IProviderConnector& connector, IAttachPolicy& policy,
                                       IEnvelopeCodec& envelope, Secure::RandomSource random)
    : m_connector(connector), m_policy(policy), m_envelope(envelope), m_random(random) {}

std::int32_t CCPUIServerHandler::GetProviderId() const {
  std::lock_guard lock(m_stateLock);
  return m_providerId;
}

CToken CCPUIServerHandler::GetToken() const {
  std::lock_guard lock(m_stateLock);
  return m_token;
}

void CCPUIServerHandler::OnReceive(std::span<const std::uint8_t> message, std::uint32_t clientProcessId,
                                   IReplyChannel& channel) {
  DispatchCommand(message, channel, [&](std::uint32_t command, CMessageReader& body) -> std::int32_t {
    switch (command) {
      case kAgentGetVersion:
        return ReplyVersion(body, channel);
      case kAgentAttach:
        return Attach(body, clientProcessId, channel);
      case kAgentDetach:
        return Detach(body, channel);
      case kAgentShowInputPassword:
        return ShowInputPassword(body, channel);
      case kAgentCancelInputPassword:
        return CancelInputPassword(body, channel);
      default:
        return kUnknownCommand;
    }
  });
}

std::unique_ptr<ICommandChannel> CCPUIServerHandler::ConnectToVerifiedProvider(std::int32_t providerId) {
  if (providerId == 0) return nullptr;
  std::unique_ptr<ICommandChannel> channel = m_connector.Connect(providerId);
  // A pipe's name can be taken by any process; only the provider itself may hear the answer.
  if (channel && channel->GetServerProcessId() != static_cast<std::uint32_t>(providerId)) return nullptr;
  return channel;
}

std::int32_t CCPUIServerHandler::Attach(CMessageReader& body, std::uint32_t clientProcessId,
                                        IReplyChannel& channel) {
  std::int32_t providerId = 0;
  if (!body.ReadI32(providerId) || !body.AtEnd()) return kMalformed;
  if (!m_policy.MayAttach(clientProcessId, providerId)) return kFailure;

  CToken token;
  {
    std::unique_ptr<ICommandChannel> callBack = ConnectToVerifiedProvider(providerId);
    if (!callBack) return kFailure;
    CCPClientCommands commands(*callBack, m_envelope, m_random);
    std::array<std::uint8_t, 16> tag{};
    if (!commands.GetVersion(tag) || tag != kVersionTag) return kFailure;
    if (!commands.GetToken(token)) return kFailure;
  }  // the call-back connection closes here, before the reply

  SendResultReply(channel, kSuccess);
  std::lock_guard lock(m_stateLock);
  m_providerId = providerId;
  m_token = token;
  return kSuccess;
}

std::int32_t CCPUIServerHandler::Detach(CMessageReader& body, IReplyChannel& channel) {
  if (!body.AtEnd()) return kMalformed;
  {
    std::lock_guard lock(m_stateLock);
    m_providerId = 0;
  }
  SendResultReply(channel, kSuccess);
  return kSuccess;
}

std::int32_t CCPUIServerHandler::ShowInputPassword(CMessageReader& body, IReplyChannel& channel) {
  std::int32_t mode = 0;
  std::uint32_t count = 0;
  if (!body.ReadI32(mode) || !body.ReadU32(count)) return kMalformed;
  CInputPasswordParamW request;
  request.SetMode(mode);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::u16string account;
    std::u16string displayName;
    std::int64_t userValue = 0;
    if (!body.ReadWString(account) || !body.ReadWString(displayName) || !body.ReadI64(userValue)) {
      return kMalformed;
    }
    request.AddUser(CInputPasswordUserW(std::move(account), std::move(displayName), userValue));
  }
  if (!body.AtEnd()) return kMalformed;
  try {
    if (!Fire(CEventShowInputPassword(request))) return kTargetGone;
  } catch (...) {
    return kFailure;
  }
  SendResultReply(channel, kSuccess);
  return kSuccess;
}

std::int32_t CCPUIServerHandler::CancelInputPassword(CMessageReader& body, IReplyChannel& channel) {
  if (!body.AtEnd()) return kMalformed;
  try {
    if (!Fire(CEventCancelInputPassword())) return kTargetGone;
  } catch (...) {
    return kFailure;
  }
  SendResultReply(channel, kSuccess);
  return kSuccess;
}

bool CCPUIServerHandler::SendInputPassword(const CInputPasswordValueW& value) {
  std::int32_t providerId = 0;
  CToken token;
  {
    std::lock_guard lock(m_stateLock);
    providerId = m_providerId;
    token = m_token;
  }
  if (providerId == 0 || !token.IsUsable()) return false;
  try {
    std::unique_ptr<ICommandChannel> channel = ConnectToVerifiedProvider(providerId);
    return channel && CCPClientCommands(*channel, m_envelope, m_random).InputPassword(token, value);
  } catch (...) {
    return false;
  }
}

bool CCPUIServerHandler::SendCancel() {
  const std::int32_t providerId = GetProviderId();
  if (providerId == 0) return false;
  try {
    std::unique_ptr<ICommandChannel> channel = ConnectToVerifiedProvider(providerId);
    return channel && CCPClientCommands(*channel, m_envelope, m_random).InputPasswordCanceled();
  } catch (...) {
    return false;
  }
}

}  // namespace Quorvel::CredentialProviderUICommand
