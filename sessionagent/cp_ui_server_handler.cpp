#include "sessionagent/cp_ui_server_handler.h"

#include <algorithm>

#include "productdata/protocol/message_writer.h"
#include "productdata/protocol/protocol_constants.h"
#include "sessionagent/cp_client_commands.h"

namespace Quorvel::CredentialProviderUICommand {
namespace {

// A listener destroyed the server while it was told: nothing may touch it or its pipe again.
constexpr std::int32_t kTargetGone = -1;

}  // namespace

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

void CCPUIServerHandler::SendResult(IReplyChannel& channel, std::int32_t result) {
  try {
    std::vector<std::uint8_t> reply;
    CMessageWriterT<std::vector<std::uint8_t>>(reply).WriteI32(result);
    channel.Write(reply.data(), static_cast<std::uint32_t>(reply.size()));
  } catch (...) {
    // Nobody is left to tell; the server goes on with the next request.
  }
}

void CCPUIServerHandler::OnReceive(std::span<const std::uint8_t> message, std::uint32_t clientProcessId,
                                   IReplyChannel& channel) {
  std::int32_t result = kFailure;
  try {
    CMessageReader reader(message);
    std::uint32_t command = 0;
    if (message.empty() || message.size() > kMaxMessageSize || !reader.ReadU32(command)) {
      result = kFailure;
    } else {
      switch (command) {
        case kAgentGetVersion:
          result = GetVersion(reader, channel);
          break;
        case kAgentAttach:
          result = Attach(reader, clientProcessId, channel);
          break;
        case kAgentDetach:
          result = Detach(reader, channel);
          break;
        case kAgentShowInputPassword:
          result = ShowInputPassword(reader, channel);
          break;
        case kAgentCancelInputPassword:
          result = CancelInputPassword(reader, channel);
          break;
        default:
          result = kUnknownCommand;
          break;
      }
    }
  } catch (...) {
    result = kFailure;
  }
  if (result != kSuccess && result != kTargetGone) SendResult(channel, result);
}

std::int32_t CCPUIServerHandler::GetVersion(CMessageReader& body, IReplyChannel& channel) {
  if (!body.AtEnd()) return kMalformed;
  std::vector<std::uint8_t> reply;
  CMessageWriterT<std::vector<std::uint8_t>> writer(reply);
  writer.WriteI32(kSuccess);
  writer.WriteBytes(kVersionTag.data(), kVersionTag.size());
  channel.Write(reply.data(), static_cast<std::uint32_t>(reply.size()));
  return kSuccess;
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

  SendResult(channel, kSuccess);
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
  SendResult(channel, kSuccess);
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
  SendResult(channel, kSuccess);
  return kSuccess;
}

std::int32_t CCPUIServerHandler::CancelInputPassword(CMessageReader& body, IReplyChannel& channel) {
  if (!body.AtEnd()) return kMalformed;
  try {
    if (!Fire(CEventCancelInputPassword())) return kTargetGone;
  } catch (...) {
    return kFailure;
  }
  SendResult(channel, kSuccess);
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
