#include "productdata/protocol/cp_server_handler.h"

#include <algorithm>

#include "productdata/protocol/command_dispatch.h"
#include "productdata/protocol/message_writer.h"
#include "productdata/protocol/protocol_constants.h"
#include "productdata/protocol/reply_key.h"

namespace Quorvel::CredentialProviderUICommand {
CCPServerHandler::CCPServerHandler(IEnvelopeCodec& envelope, ITextCodec& text)
    : CCPServerHandler(envelope, text, Secure::GenerateRandom) {}

CCPServerHandler::CCPServerHandler(IEnvelopeCodec& envelope, ITextCodec& text, Secure::RandomSource random)
    : m_envelope(envelope), m_text(text), m_random(random) {}

void CCPServerHandler::SetEnumeratedAgents(const std::set<std::uint32_t>& processIds) {
  std::lock_guard lock(m_peersLock);
  m_enumerated = processIds;
  m_enumerated.erase(0);
}

bool CCPServerHandler::BeginAttach(std::uint32_t processId) {
  std::lock_guard lock(m_peersLock);
  if (m_enumerated.count(processId) == 0) return false;
  m_attached.erase(processId);
  m_attaching.insert(processId);
  return true;
}

void CCPServerHandler::EndAttach(std::uint32_t processId, bool attached) {
  std::lock_guard lock(m_peersLock);
  if (m_attaching.erase(processId) == 0) return;
  if (attached) m_attached.insert(processId);
}

void CCPServerHandler::SetRequest(const CInputPasswordParam& request) {
  std::vector<SentUser> users;
  users.reserve(request.GetUsers().size());
  for (const auto& user : request.GetUsers()) {
    users.push_back({ToWireText(m_text, user.GetAccount()), user.GetUserValue()});
  }
  std::lock_guard lock(m_peersLock);
  m_requestMode = request.GetMode();
  m_requestUsers = std::move(users);
}

bool CCPServerHandler::IsAttaching(std::uint32_t processId) const {
  std::lock_guard lock(m_peersLock);
  return m_attaching.count(processId) != 0;
}

bool CCPServerHandler::IsAttached(std::uint32_t processId) const {
  std::lock_guard lock(m_peersLock);
  return m_attached.count(processId) != 0;
}

bool CCPServerHandler::IsAcceptableClient(std::uint32_t processId) const {
  std::lock_guard lock(m_peersLock);
  return m_attaching.count(processId) != 0 || m_attached.count(processId) != 0;
}

bool CCPServerHandler::MatchesRequest(std::int32_t mode, std::u16string_view account, std::int64_t userValue) const {
  std::lock_guard lock(m_peersLock);
  if (mode == 0 || mode != m_requestMode) return false;
  return std::any_of(m_requestUsers.begin(), m_requestUsers.end(), [&](const SentUser& user) {
    return user.userValue == userValue && EqualNoCase(user.account, account);
  });
}

std::size_t CCPServerHandler::GetTokenCount() const { return m_tokens.size(); }

void CCPServerHandler::OnReceive(std::span<const std::uint8_t> message, std::uint32_t clientProcessId,
                                 IReplyChannel& channel) {
  DispatchCommand(message, channel, [&](std::uint32_t command, CMessageReader& body) -> std::int32_t {
    if (!IsAcceptableClient(clientProcessId)) return kFailure;
    switch (command) {
      case kProviderGetVersion:
        return ReplyVersion(body, channel);
      case kProviderGetToken:
        return GetToken(body, clientProcessId, channel);
      case kProviderInputPassword:
        return InputPassword(body, clientProcessId, channel);
      case kProviderInputPasswordCanceled:
        return InputPasswordCanceled(body, clientProcessId, channel);
      default:
        return kUnknownCommand;
    }
  });
}

std::int32_t CCPServerHandler::GetToken(CMessageReader& body, std::uint32_t clientProcessId, IReplyChannel& channel) {
  if (!IsAttaching(clientProcessId)) return kFailure;
  std::uint32_t seed = 0;
  if (!body.ReadU32(seed) || !body.AtEnd()) return kMalformed;
  try {
    const Secure::STL::ByteVector replyKey = DeriveReplyKey(seed);

    CToken token;
    do {
      token.Generate(m_random);
    } while (m_tokens.count(token.GetId()) != 0);
    // One token per agent: a second request replaces that agent's own token and no other.
    if (auto previous = m_tokenOfProcess.find(clientProcessId); previous != m_tokenOfProcess.end()) {
      m_tokens.erase(previous->second);
    }
    m_tokens[token.GetId()] = IssuedToken{token, clientProcessId};
    m_tokenOfProcess[clientProcessId] = token.GetId();

    Secure::STL::ByteVector payload;
    CMessageWriterT<Secure::STL::ByteVector> payloadWriter(payload);
    payloadWriter.WriteI32(static_cast<std::int32_t>(token.GetId()));
    payloadWriter.WriteU32(static_cast<std::uint32_t>(token.GetKey().size()));
    payloadWriter.WriteBytes(token.GetKey().data(), token.GetKey().size());

    Secure::STL::ByteVector reply;
    CMessageWriterT<Secure::STL::ByteVector>(reply).WriteI32(kSuccess);
    m_envelope.Seal(replyKey, payload, reply);
    // The token stays in the map even when the reply cannot be sent.
    channel.Write(reply.data(), static_cast<std::uint32_t>(reply.size()));
    return kSuccess;
  } catch (...) {
    return kFailure;
  }
}

std::int32_t CCPServerHandler::InputPassword(CMessageReader& body, std::uint32_t clientProcessId,
                                             IReplyChannel& channel) {
  if (!IsAttached(clientProcessId)) return kFailure;
  std::int32_t tokenId = 0;
  if (!body.ReadI32(tokenId)) return kMalformed;
  const auto issued = m_tokens.find(static_cast<std::uint32_t>(tokenId));
  // A token shown by another process than the one that took it was overheard or guessed.
  if (tokenId == 0 || issued == m_tokens.end() || issued->second.owner != clientProcessId) return kMalformed;
  if (!issued->second.token.IsUsable()) return kMalformed;

  Secure::STL::ByteVector payload;
  if (!m_envelope.Open(issued->second.token.GetKey(), body.TakeRest(), payload)) return kFailure;

  CMessageReader fields(payload);
  std::int32_t mode = 0;
  std::int64_t userValue = 0;
  std::u16string account;
  Secure::STL::WString password;
  if (!fields.ReadI32(mode) || !fields.ReadI64(userValue) || !fields.ReadWString(account) ||
      !fields.ReadWString(password)) {
    return kMalformed;
  }
  if (!fields.AtEnd()) return kMalformed;
  // An answer to something that was not asked stays unheard; the agent's dialog stays open.
  if (!MatchesRequest(mode, account, userValue)) return kFailure;

  std::string multiByteAccount;
  if (!account.empty() && !m_text.ToMultiByte(account, multiByteAccount)) return kFailure;

  CInputPasswordValue value;
  value.SetMode(mode);
  value.SetUserValue(userValue);
  value.SetAccount(std::move(multiByteAccount));
  value.SetPassword(std::u16string_view(password.data(), password.size()));
  if (!Fire(CEventInputPassword(value))) return kTargetGone;
  SendResultReply(channel, kSuccess);
  return kSuccess;
}

std::int32_t CCPServerHandler::InputPasswordCanceled(CMessageReader& body, std::uint32_t clientProcessId,
                                                     IReplyChannel& channel) {
  if (!IsAttached(clientProcessId)) return kFailure;
  if (!body.AtEnd()) return kMalformed;
  try {
    if (!Fire(CEventInputPasswordCanceled())) return kTargetGone;
  } catch (...) {
    return kFailure;
  }
  SendResultReply(channel, kSuccess);
  return kSuccess;
}

}  // namespace Quorvel::CredentialProviderUICommand
