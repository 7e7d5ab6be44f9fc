// The message handling of the credential provider's command server, free of the pipe: every
// message of a connected agent comes in with the agent's process id and is answered on the
// given channel.
//
// Any interactive user can open the provider's pipe, so the handler answers only processes it
// was told about: agents being attached may check the version and take a token; agents whose
// Attach succeeded may deliver an answer, and only one that matches the request that was sent.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "foundation/event/event_target.h"
#include "foundation/secure/random.h"
#include "productdata/protocol/channels.h"
#include "productdata/protocol/cp_server_listener.h"
#include "productdata/protocol/envelope_codec.h"
#include "productdata/protocol/input_password_param.h"
#include "productdata/protocol/message_reader.h"
#include "productdata/protocol/text_codec.h"
#include "productdata/protocol/token.h"

namespace Quorvel::CredentialProviderUICommand {

class CCPServerHandler : public Event::CEventTarget<ICPServerEventListener> {
 public:
  class CEventInputPassword : public Event::CEvent<ICPServerEventListener> {
   public:
    explicit CEventInputPassword(const CInputPasswordValue& value) : m_value(value) {}
    void Call(ICPServerEventListener* listener) const override { listener->OnInputPassword(m_value); }

   private:
    const CInputPasswordValue& m_value;
  };
  class CEventInputPasswordCanceled : public Event::CEvent<ICPServerEventListener> {
   public:
    void Call(ICPServerEventListener* listener) const override { listener->OnInputPasswordCanceled(); }
  };

  // Tokens come from the system's cryptographic random source.
  CCPServerHandler(IEnvelopeCodec& envelope, ITextCodec& text);
  CCPServerHandler(const CCPServerHandler&) = delete;
  CCPServerHandler& operator=(const CCPServerHandler&) = delete;
  ~CCPServerHandler() override = default;

  // The agents found by enumeration; only these can be attached.
  void SetEnumeratedAgents(const std::set<std::uint32_t>& processIds);
  // Called before Attach goes to an agent: while it handles Attach the agent calls back for
  // the version and a token. False when the process was not enumerated.
  bool BeginAttach(std::uint32_t processId);
  // Called with the outcome of Attach: only an attached agent may deliver an answer.
  void EndAttach(std::uint32_t processId, bool attached);
  // The request as it goes out in ShowInputPassword; answers are checked against it.
  void SetRequest(const CInputPasswordParam& request);

  // A client that is neither being attached nor attached has no business on the pipe.
  bool IsAcceptableClient(std::uint32_t processId) const;

  // Handles one message of the client `clientProcessId`. Never throws.
  void OnReceive(std::span<const std::uint8_t> message, std::uint32_t clientProcessId, IReplyChannel& channel);

  std::size_t GetTokenCount() const;

 protected:
  // Tokens from another source. Only a test's own handler reaches this: a token that can be
  // foretold is a password that can be read.
  CCPServerHandler(IEnvelopeCodec& envelope, ITextCodec& text, Secure::RandomSource random);

  // Each answers 0 after writing its own success reply, else the code to send.
  std::int32_t GetToken(CMessageReader& body, std::uint32_t clientProcessId, IReplyChannel& channel);
  std::int32_t InputPassword(CMessageReader& body, std::uint32_t clientProcessId, IReplyChannel& channel);
  std::int32_t InputPasswordCanceled(CMessageReader& body, std::uint32_t clientProcessId, IReplyChannel& channel);

 private:
  struct IssuedToken {
    CToken token;
    std::uint32_t owner;
  };
  struct SentUser {
    std::u16string account;
    std::int64_t userValue;
  };

  bool IsAttaching(std::uint32_t processId) const;
  bool IsAttached(std::uint32_t processId) const;
  bool MatchesRequest(std::int32_t mode, std::u16string_view account, std::int64_t userValue) const;

  IEnvelopeCodec& m_envelope;
  ITextCodec& m_text;
  Secure::RandomSource m_random;

  // The token map is touched on the server thread only; the peer sets and the request are set
  // by the link's thread while the server runs.
  std::map<std::uint32_t, IssuedToken> m_tokens;
  std::map<std::uint32_t, std::uint32_t> m_tokenOfProcess;

  mutable std::mutex m_peersLock;
  std::set<std::uint32_t> m_enumerated;
  std::set<std::uint32_t> m_attaching;
  std::set<std::uint32_t> m_attached;
  std::int32_t m_requestMode = 0;
  std::vector<SentUser> m_requestUsers;
};

}  // namespace Quorvel::CredentialProviderUICommand
