// The message handling of the agent's command server, free of the pipe, and the agent's
// answers to the attached provider.
//
// The attached provider's id and its token are shared between the server thread (Attach and
// Detach replace them) and the main thread (which sends the answers), so they are locked.
#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "foundation/event/event_target.h"
#include "foundation/secure/random.h"
#include "productdata/protocol/channels.h"
#include "productdata/protocol/envelope_codec.h"
#include "productdata/protocol/input_password_value.h"
#include "productdata/protocol/message_reader.h"
#include "productdata/protocol/token.h"
#include "sessionagent/cp_ui_server_listener.h"
#include "sessionagent/provider_link.h"

namespace Quorvel::CredentialProviderUICommand {

class CCPUIServerHandler : public Event::CEventTarget<ICPUIServerEventListener> {
 public:
  class CEventShowInputPassword : public Event::CEvent<ICPUIServerEventListener> {
   public:
    explicit CEventShowInputPassword(const CInputPasswordParamW& request) : m_request(request) {}
    void Call(ICPUIServerEventListener* listener) const override { listener->OnShowInputPassword(m_request); }

   private:
    const CInputPasswordParamW& m_request;
  };
  class CEventCancelInputPassword : public Event::CEvent<ICPUIServerEventListener> {
   public:
    void Call(ICPUIServerEventListener* listener) const override { listener->OnCancelInputPassword(); }
  };

  CCPUIServerHandler(IProviderConnector& connector, IAttachPolicy& policy, IEnvelopeCodec& envelope,
                     Secure::RandomSource random = Secure::GenerateRandom);
  CCPUIServerHandler(const CCPUIServerHandler&) = delete;
  CCPUIServerHandler& operator=(const CCPUIServerHandler&) = delete;
  ~CCPUIServerHandler() override = default;

  // Handles one message of the client `clientProcessId`. Never throws.
  void OnReceive(std::span<const std::uint8_t> message, std::uint32_t clientProcessId, IReplyChannel& channel);

  std::int32_t GetProviderId() const;
  CToken GetToken() const;

  // The dialog's answers to the attached provider, each on a connection of its own. They fail
  // at once when no provider is attached, and when the pipe's server is not the provider that
  // was verified on Attach.
  bool SendInputPassword(const CInputPasswordValueW& value);
  bool SendCancel();

 protected:
  std::int32_t Attach(CMessageReader& body, std::uint32_t clientProcessId, IReplyChannel& channel);
  std::int32_t Detach(CMessageReader& body, IReplyChannel& channel);
  std::int32_t ShowInputPassword(CMessageReader& body, IReplyChannel& channel);
  std::int32_t CancelInputPassword(CMessageReader& body, IReplyChannel& channel);

 private:
  // A connection to the provider `providerId` whose server is that very process.
  std::unique_ptr<ICommandChannel> ConnectToVerifiedProvider(std::int32_t providerId);

  IProviderConnector& m_connector;
  IAttachPolicy& m_policy;
  IEnvelopeCodec& m_envelope;
  Secure::RandomSource m_random;

  mutable std::mutex m_stateLock;
  std::int32_t m_providerId = 0;
  CToken m_token;
};

}  // namespace Quorvel::CredentialProviderUICommand
