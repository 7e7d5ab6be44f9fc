// The session agent's server handling the provider's messages. The first input byte picks
// whether the sender is the provider it names; an Attach calls back into an in-process provider
// server, whose replies the second byte may damage; the envelopes are the product's own.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/protocol/reply_invariant.h"
#include "productdata/protocol/protocol_constants.h"
#include "productdata/protocol/codepage_text_codec.h"
#include "productdata/protocol/cp_server_handler.h"
#include "productdata/protocol/sealed_envelope_codec.h"
#include "sessionagent/cp_ui_server_handler.h"

using namespace Quorvel::CredentialProviderUICommand;

namespace {

struct Listener : ICPUIServerEventListener {
  void OnShowInputPassword(const CInputPasswordParamW&) override {}
  void OnCancelInputPassword() override {}
};

struct Connector : IProviderConnector {
  std::unique_ptr<ICommandChannel> Connect(std::int32_t providerId) override {
    provider.SetEnumeratedAgents({100});
    provider.BeginAttach(100);
    auto channel = std::make_unique<ProtocolTest::CLoopbackChannel>(
        [this](std::span<const std::uint8_t> m, std::uint32_t pid, IReplyChannel& c) { provider.OnReceive(m, pid, c); },
        100, static_cast<std::uint32_t>(providerId));
    const std::uint8_t damage = damageByte;
    channel->tamperReply = [damage](std::vector<std::uint8_t>& reply) {
      if (damage == 0 || reply.empty()) return;
      if (damage & 1) reply.push_back(damage);
      if (damage & 2) reply.pop_back();
      if (damage & 4 && !reply.empty()) reply[damage % reply.size()] ^= 0x5A;
    };
    return channel;
  }
  CSealedEnvelopeCodec envelope;
  CCodePageTextCodec text;
  CCPServerHandler provider{envelope, text};
  std::uint8_t damageByte = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  CSealedEnvelopeCodec envelope;
  Connector connector;
  connector.damageByte = data[1];
  CProcessIdAttachPolicy policy;
  CCPUIServerHandler handler(connector, policy, envelope);
  Listener listener;
  handler.AddListener(&listener);

  std::vector<std::uint8_t> message(data + 2, data + size);
  // Sent by the process the Attach body names, when it names one.
  std::uint32_t client = 4321;
  if ((data[0] & 1) && message.size() >= 8) {
    client = message[4] | (message[5] << 8) | (message[6] << 16) | (static_cast<std::uint32_t>(message[7]) << 24);
  }
  ProtocolTest::CRecordingChannel channel;
  handler.OnReceive(message, client, channel);
  const std::uint32_t command = message.size() >= 4 ? ProtocolFuzz::Word(message) : 0;
  ProtocolFuzz::CheckReply(channel, [&](std::size_t length) { return command == kAgentGetVersion && length == 20; });
  if (handler.GetProviderId() != 0 && !handler.GetToken().IsUsable()) std::abort();
  return 0;
}
