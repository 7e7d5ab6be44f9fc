#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "productdata/protocol/codepage_text_codec.h"
#include "productdata/protocol/cp_server_handler.h"
#include "productdata/protocol/reply_key.h"
#include "productdata/protocol/tests/protocol_test_support.h"
#include "sessionagent/cp_client_commands.h"
#include "sessionagent/cp_ui_server_handler.h"

namespace {

using namespace Quorvel::CredentialProviderUICommand;
using namespace ProtocolTest;
#include "productdata/protocol/tests/golden_messages.inc"

constexpr std::uint32_t kProvider = 4321;
constexpr std::uint32_t kAgent = 100;
const Bytes kOne = U32(1), kThree = U32(3), kZero = U32(0);

struct ProviderListener : ICPServerEventListener {
  void OnInputPassword(const CInputPasswordValue& value) override { values.push_back(value); }
  void OnInputPasswordCanceled() override { ++canceled; }
  std::vector<CInputPasswordValue> values;
  int canceled = 0;
};

struct AgentListener : ICPUIServerEventListener {
  void OnShowInputPassword(const CInputPasswordParamW& request) override { shown.push_back(request); }
  void OnCancelInputPassword() override { ++canceled; }
  std::vector<CInputPasswordParamW> shown;
  int canceled = 0;
};

// Connects the agent to an in-process provider server, as the agent's process `kAgent`.
struct LoopbackConnector : IProviderConnector {
  explicit LoopbackConnector(CCPServerHandler& provider) : provider(provider) {}
  std::unique_ptr<ICommandChannel> Connect(std::int32_t providerId) override {
    ++connects;
    lastId = providerId;
    if (refuse) return nullptr;
    auto channel = std::make_unique<CLoopbackChannel>(
        [this](std::span<const std::uint8_t> m, std::uint32_t pid, IReplyChannel& c) { provider.OnReceive(m, pid, c); },
        kAgent, serverProcessId);
    channel->tamperReply = tamper;
    channel->onExchange = [this](const Bytes& request) { callBackRequests.push_back(request); };
    return channel;
  }
  CCPServerHandler& provider;
  int connects = 0;
  std::int32_t lastId = 0;
  bool refuse = false;
  std::uint32_t serverProcessId = kProvider;
  std::function<void(Bytes&)> tamper;
  std::vector<Bytes> callBackRequests;
};

class AgentServerTest : public ::testing::Test {
 protected:
  AgentServerTest() : provider(envelope, text), connector(provider), agent(connector, policy, envelope) {
    provider.AddListener(&providerListener);
    provider.SetEnumeratedAgents({kAgent});
    CInputPasswordParam request;
    request.SetMode(kDialogPasswordOnly);
    request.AddUser({"taro", "", 7});
    provider.SetRequest(request);
    agent.AddListener(&agentListener);
  }

  Bytes Send(const Bytes& message, std::uint32_t client = kProvider) {
    CRecordingChannel channel;
    agent.OnReceive(message, client, channel);
    EXPECT_EQ(1u, channel.writes.size());
    return channel.Only();
  }

  // What the provider's link does around Attach.
  Bytes AttachAsProvider() {
    EXPECT_TRUE(provider.BeginAttach(kAgent));
    const Bytes reply = Send(Cat({U32(2), U32(kProvider)}));
    provider.EndAttach(kAgent, reply == kZero);
    return reply;
  }

  CInputPasswordValueW Answer(std::u16string account, std::int64_t userValue) {
    CInputPasswordValueW value;
    value.SetMode(kDialogPasswordOnly);
    value.SetAccount(std::move(account));
    value.SetUserValue(userValue);
    value.SetPassword(u"秘密");
    return value;
  }

  CFakeEnvelopeCodec envelope;
  CCodePageTextCodec text;
  CCPServerHandler provider;
  ProviderListener providerListener;
  LoopbackConnector connector;
  CProcessIdAttachPolicy policy;
  CCPUIServerHandler agent;
  AgentListener agentListener;
};

TEST_F(AgentServerTest, FramingAndBodyErrorsGetTheirCodes) {
  struct Case {
    const char* what;
    Bytes message;
    Bytes reply;
  };
  const std::vector<Case> cases = {
      {"empty", {}, kOne},
      {"two bytes", {1, 0}, kOne},
      {"command 6", U32(6), U32(2)},
      {"GetVersion", kGetVersionRequest, kGetVersionReply},
      {"GetVersion with a byte more", Cat({kGetVersionRequest, {0}}), kThree},
      {"Attach cut short", {2, 0, 0, 0, 1, 0}, kThree},
      {"Attach with a byte more", Cat({kAttach1234, {0}}), kThree},
      {"Detach with a byte more", Cat({kDetach, {0}}), kThree},
      {"Show with count 2 and one entry", Cat({U32(4), U32(1), U32(2), WStr(u"a"), WStr(u"b"), I64(1)}), kThree},
      {"Show with an odd string length", Cat({U32(4), U32(1), U32(1), {1, 0, 0, 0, 'a'}, WStr(u""), I64(1)}), kThree},
      {"Show with a byte more", Cat({kShowInputPasswordEmpty, {0}}), kThree},
      {"Cancel with a byte more", Cat({kCancelInputPassword, {0}}), kThree},
      {"over 64 KiB", Cat({U32(4), Bytes(64 * 1024, 0)}), kOne},
  };
  for (const auto& c : cases) EXPECT_EQ(c.reply, Send(c.message)) << c.what;
  EXPECT_TRUE(agentListener.shown.empty());
  EXPECT_EQ(0, agentListener.canceled);
  EXPECT_EQ(0, connector.connects);
}

TEST_F(AgentServerTest, ShowInputPasswordReachesTheListenerWithEveryUser) {
  EXPECT_EQ(kZero, Send(kShowInputPassword)) << "also while not attached";
  EXPECT_EQ(kZero, Send(kShowInputPasswordEmpty));
  ASSERT_EQ(2u, agentListener.shown.size());
  const auto& request = agentListener.shown[0];
  EXPECT_EQ(2, request.GetMode());
  ASSERT_EQ(2u, request.GetUsers().size());
  EXPECT_EQ(u"taro", request.GetUsers()[0].GetAccount());
  EXPECT_EQ(u"山田 太郎", request.GetUsers()[0].GetDisplayName());
  EXPECT_EQ(7, request.GetUsers()[0].GetUserValue());
  EXPECT_EQ(u"", request.GetUsers()[1].GetDisplayName());
  EXPECT_EQ(-1, request.GetUsers()[1].GetUserValue());
  EXPECT_TRUE(agentListener.shown[1].GetUsers().empty());
  EXPECT_EQ(kZero, Send(kCancelInputPassword));
  EXPECT_EQ(1, agentListener.canceled);
}

TEST_F(AgentServerTest, ListenersHearBeforeTheSuccessReplyIsWritten) {
  struct OrderListener : ICPUIServerEventListener {
    explicit OrderListener(CRecordingChannel& channel) : channel(channel) {}
    void OnShowInputPassword(const CInputPasswordParamW&) override { writesSeen.push_back(channel.writes.size()); }
    void OnCancelInputPassword() override { writesSeen.push_back(channel.writes.size()); }
    CRecordingChannel& channel;
    std::vector<std::size_t> writesSeen;
  };
  CRecordingChannel channel;
  OrderListener order(channel);
  agent.AddListener(&order);
  agent.OnReceive(kShowInputPassword, kProvider, channel);
  agent.OnReceive(kCancelInputPassword, kProvider, channel);
  EXPECT_EQ((std::vector<std::size_t>{0, 1}), order.writesSeen);
  EXPECT_EQ((std::vector<Bytes>{kZero, kZero}), channel.writes);
}

TEST_F(AgentServerTest, AListenerThatThrowsGetsOneAndNoSuccess) {
  struct Throwing : ICPUIServerEventListener {
    void OnShowInputPassword(const CInputPasswordParamW&) override { throw std::runtime_error("full"); }
    void OnCancelInputPassword() override { throw 1; }
  } throwing;
  agent.AddListener(&throwing);
  EXPECT_EQ(kOne, Send(kShowInputPassword));
  EXPECT_EQ(kOne, Send(kCancelInputPassword));
}

TEST_F(AgentServerTest, AListenerThatDestroysTheServerGetsNoReplyWritten) {
  auto owned = std::make_unique<CCPUIServerHandler>(connector, policy, envelope);
  struct Destroyer : ICPUIServerEventListener {
    void OnShowInputPassword(const CInputPasswordParamW&) override { server.reset(); }
    void OnCancelInputPassword() override {}
    std::unique_ptr<CCPUIServerHandler> server;
  } destroyer;
  owned->AddListener(&destroyer);
  CCPUIServerHandler* raw = owned.get();
  destroyer.server = std::move(owned);
  CRecordingChannel channel;
  raw->OnReceive(kShowInputPasswordEmpty, kProvider, channel);
  EXPECT_FALSE(destroyer.server);
  EXPECT_TRUE(channel.writes.empty());
}

TEST_F(AgentServerTest, AttachCallsBackAndTakesAToken) {
  CRecordingChannel channel;
  channel.onWrite = [&] { EXPECT_EQ(0, agent.GetProviderId()) << "the reply goes out before the id is kept"; };
  ASSERT_TRUE(provider.BeginAttach(kAgent));
  agent.OnReceive(Cat({U32(2), U32(kProvider)}), kProvider, channel);
  provider.EndAttach(kAgent, true);
  EXPECT_EQ(std::vector<Bytes>{kZero}, channel.writes);
  EXPECT_EQ(static_cast<std::int32_t>(kProvider), agent.GetProviderId());
  EXPECT_TRUE(agent.GetToken().IsUsable());
  EXPECT_EQ(1u, provider.GetTokenCount());
  EXPECT_EQ(1, connector.connects) << "one connection for the whole call-back";
  EXPECT_EQ(static_cast<std::int32_t>(kProvider), connector.lastId);
  ASSERT_EQ(2u, connector.callBackRequests.size());
  EXPECT_EQ(kGetVersionRequest, connector.callBackRequests[0]);
  EXPECT_EQ(8u, connector.callBackRequests[1].size());
  EXPECT_EQ(2, connector.callBackRequests[1][0]);
}

TEST_F(AgentServerTest, AnswerReachesTheProviderExactlyOnce) {
  ASSERT_EQ(kZero, AttachAsProvider());
  EXPECT_TRUE(agent.SendInputPassword(Answer(u"TARO", 7)));
  ASSERT_EQ(1u, providerListener.values.size());
  EXPECT_EQ("TARO", providerListener.values[0].GetAccount());
  EXPECT_EQ(7, providerListener.values[0].GetUserValue());
  EXPECT_EQ(u"秘密", ToU16(providerListener.values[0].GetPasswordText()));
  EXPECT_FALSE(agent.SendInputPassword(Answer(u"jiro", 7))) << "an account that was not offered";
  EXPECT_TRUE(agent.SendCancel());
  EXPECT_EQ(1u, providerListener.values.size());
  EXPECT_EQ(1, providerListener.canceled);
}

TEST_F(AgentServerTest, AttachFailuresKeepWhatTheAgentHad) {
  ASSERT_EQ(kZero, AttachAsProvider());
  const CToken before = agent.GetToken();
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::uint32_t client;
  };
  const std::vector<Case> cases = {
      {"client is not the named provider", [] {}, kProvider + 1},
      {"provider unreachable", [&] { connector.refuse = true; }, kProvider},
      {"pipe served by another process", [&] { connector.serverProcessId = kProvider + 1; }, kProvider},
      {"wrong version tag", [&] { connector.tamper = [](Bytes& r) { if (r.size() == 20) r[16] = 2; }; }, kProvider},
      {"token reply with a byte more", [&] { connector.tamper = [](Bytes& r) { if (r.size() > 20) r.push_back(0); }; }, kProvider},
      {"token reply cut short", [&] { connector.tamper = [](Bytes& r) { if (r.size() > 20) r.resize(r.size() - 1); }; }, kProvider},
      {"token refused", [&] { connector.tamper = [](Bytes& r) { if (r.size() > 20) r = {1, 0, 0, 0}; }; }, kProvider},
  };
  for (const auto& c : cases) {
    connector.refuse = false;
    connector.serverProcessId = kProvider;
    connector.tamper = nullptr;
    c.arrange();
    ASSERT_TRUE(provider.BeginAttach(kAgent));
    EXPECT_EQ(kOne, Send(Cat({U32(2), U32(kProvider)}), c.client)) << c.what;
    provider.EndAttach(kAgent, true);
    EXPECT_EQ(static_cast<std::int32_t>(kProvider), agent.GetProviderId()) << c.what;
    EXPECT_EQ(before.GetId(), agent.GetToken().GetId()) << c.what;
  }
}

TEST_F(AgentServerTest, AfterDetachAnswersFailAtOnce) {
  ASSERT_EQ(kZero, AttachAsProvider());
  const int connects = connector.connects;
  EXPECT_EQ(kZero, Send(kDetach));
  EXPECT_EQ(0, agent.GetProviderId());
  EXPECT_TRUE(agent.GetToken().IsUsable()) << "the token stays until the next Attach";
  EXPECT_FALSE(agent.SendInputPassword(Answer(u"taro", 7)));
  EXPECT_FALSE(agent.SendCancel());
  EXPECT_EQ(connects, connector.connects);
  EXPECT_TRUE(providerListener.values.empty());
}

TEST_F(AgentServerTest, AnswersGoOnlyToTheVerifiedProvider) {
  ASSERT_EQ(kZero, AttachAsProvider());
  connector.serverProcessId = 666;
  EXPECT_FALSE(agent.SendInputPassword(Answer(u"taro", 7)));
  EXPECT_FALSE(agent.SendCancel());
  EXPECT_TRUE(providerListener.values.empty());
  EXPECT_EQ(0, providerListener.canceled);
}

struct ScriptedChannel : ICommandChannel {
  bool Exchange(const std::vector<std::uint8_t>& request, std::vector<std::uint8_t>& out) override {
    requests.push_back(request);
    out = reply;
    return true;
  }
  std::uint32_t GetServerProcessId() const override { return kProvider; }
  std::vector<Bytes> requests;
  Bytes reply;
};

TEST(AgentClient, TokenRepliesWithABadIdOrKeyLengthAreRefused) {
  CFakeEnvelopeCodec envelope;
  struct Case {
    const char* what;
    Bytes payload;
    bool ok;
  };
  const Bytes key(16, 0xAB);
  const std::vector<Case> cases = {
      {"id and 16 bytes", Cat({U32(5), U32(16), key}), true},
      {"id 0", Cat({U32(0), U32(16), key}), false},
      {"15-byte key", Cat({U32(5), U32(15), Bytes(15, 1)}), false},
      {"17-byte key", Cat({U32(5), U32(17), Bytes(17, 1)}), false},
      {"length larger than the bytes", Cat({U32(5), U32(16), Bytes(15, 1)}), false},
      {"no length", U32(5), false},
  };
  for (const auto& c : cases) {
    ScriptedChannel channel;
    // The seed is drawn from this source, so the reply can be sealed with the key it derives.
    CCPClientCommands client(channel, envelope, [](void* p, std::size_t n) { std::memset(p, 0x11, n); });
    Secure::STL::ByteVector sealed;
    envelope.Seal(DeriveReplyKey(0x11111111), c.payload, sealed);
    channel.reply = Cat({U32(0), Bytes(sealed.begin(), sealed.end())});
    CToken token(9, Secure::STL::ByteVector(16, 1));
    EXPECT_EQ(c.ok, client.GetToken(token)) << c.what;
    EXPECT_EQ(c.ok ? 5u : 0u, token.GetId()) << c.what;
    ASSERT_EQ(1u, channel.requests.size());
    EXPECT_EQ(Cat({U32(2), U32(0x11111111)}), channel.requests[0]);
  }
}

TEST(AgentClient, NothingIsSentWithoutAUsableToken) {
  CFakeEnvelopeCodec envelope;
  ScriptedChannel channel;
  channel.reply = kZero;
  CCPClientCommands client(channel, envelope);
  CInputPasswordValueW value;
  EXPECT_FALSE(client.InputPassword(CToken(), value));
  EXPECT_FALSE(client.InputPassword(CToken(0, Secure::STL::ByteVector(16, 1)), value));
  EXPECT_FALSE(client.InputPassword(CToken(3, Secure::STL::ByteVector(15, 1)), value));
  EXPECT_TRUE(channel.requests.empty());
  EXPECT_TRUE(client.InputPassword(CToken(3, Secure::STL::ByteVector(16, 1)), value));
  EXPECT_EQ(1u, channel.requests.size());
}

}  // namespace
