#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "productdata/protocol/codepage_text_codec.h"
#include "productdata/protocol/cp_server_handler.h"
#include "productdata/protocol/message_writer.h"
#include "productdata/protocol/reply_key.h"
#include "productdata/protocol/tests/protocol_test_support.h"
#include "testing/protocolfake/seeded_server_handler.h"

namespace {

using namespace Quorvel::CredentialProviderUICommand;
using namespace ProtocolTest;
#include "productdata/protocol/tests/golden_messages.inc"

constexpr std::uint32_t kAgent = 100;
constexpr std::uint32_t kOtherAgent = 200;
constexpr std::uint32_t kStranger = 999;

const Bytes kOne = U32(1), kTwo = U32(2), kThree = U32(3), kZero = U32(0);

struct Recorder : ICPServerEventListener {
  void OnInputPassword(const CInputPasswordValue& value) override {
    if (before) before();
    values.push_back(value);
  }
  void OnInputPasswordCanceled() override {
    if (before) before();
    ++canceled;
  }
  std::vector<CInputPasswordValue> values;
  int canceled = 0;
  std::function<void()> before;
};

class CPServerHandlerTest : public ::testing::Test {
 protected:
  CPServerHandlerTest() : handler(envelope, text) {
    handler.AddListener(&listener);
    handler.SetEnumeratedAgents({kAgent, kOtherAgent});
    CInputPasswordParam request;
    request.SetMode(kDialogKeyAndPassword);
    request.AddUser({"Taro", "\x8E\x52\x93\x63", 7});  // 山田 in code page 932
    request.AddUser({"hanako", "", -1});
    handler.SetRequest(request);
  }

  Bytes Send(const Bytes& message, std::uint32_t client = kAgent) {
    CRecordingChannel channel;
    handler.OnReceive(message, client, channel);
    Bytes all;
    for (const auto& w : channel.writes) all.insert(all.end(), w.begin(), w.end());
    EXPECT_LE(channel.writes.size(), 1u) << "every reply is one write";
    return all;
  }

  // Takes a token as `client` would while being attached; returns the token from the reply.
  CToken TakeToken(std::uint32_t client, std::uint32_t seed = 77) {
    const Bytes reply = Send(Cat({U32(2), U32(seed)}), client);
    EXPECT_GE(reply.size(), 4u);
    Secure::STL::ByteVector payload;
    EXPECT_TRUE(envelope.Open(DeriveReplyKey(seed), std::span(reply).subspan(4), payload));
    CMessageReader fields(payload);
    std::int32_t id = 0;
    std::uint32_t length = 0;
    EXPECT_TRUE(fields.ReadI32(id) && fields.ReadU32(length));
    EXPECT_EQ(16u, length);
    const auto key = fields.TakeRest();
    return CToken(static_cast<std::uint32_t>(id), Secure::STL::ByteVector(key.begin(), key.end()));
  }

  CToken Attach(std::uint32_t client) {
    EXPECT_TRUE(handler.BeginAttach(client));
    CToken token = TakeToken(client);
    handler.EndAttach(client, true);
    return token;
  }

  Bytes Answer(const CToken& token, std::int32_t mode, std::int64_t userValue, std::u16string account,
               std::u16string password, const Bytes& extra = {}) {
    Bytes payload = Cat({U32(static_cast<std::uint32_t>(mode)), I64(userValue), WStr(account), WStr(password), extra});
    Secure::STL::ByteVector sealed;
    envelope.Seal(token.GetKey(), payload, sealed);
    return Cat({U32(3), U32(token.GetId()), Bytes(sealed.begin(), sealed.end())});
  }

  CFakeEnvelopeCodec envelope;
  CCodePageTextCodec text;
  CCPServerHandler handler;
  Recorder listener;
};

TEST_F(CPServerHandlerTest, FramingAndBodyErrorsGetTheirCodes) {
  ASSERT_TRUE(handler.BeginAttach(kAgent));
  struct Case {
    const char* what;
    Bytes message;
    Bytes reply;
  };
  const std::vector<Case> cases = {
      {"empty", {}, kOne},
      {"one byte", {1}, kOne},
      {"three bytes", {1, 0, 0}, kOne},
      {"command 0", U32(0), kTwo},
      {"command 5", U32(5), kTwo},
      {"GetVersion", kGetVersionRequest, kGetVersionReply},
      {"GetVersion with a byte more", Cat({kGetVersionRequest, {0}}), kThree},
      {"GetToken with 3 seed bytes", {2, 0, 0, 0, 1, 2, 3}, kThree},
      {"GetToken with 5 seed bytes", {2, 0, 0, 0, 1, 2, 3, 4, 5}, kThree},
      {"InputPassword before Attach answered", Cat({U32(3), U32(1)}), kOne},
      {"over 64 KiB", Cat({U32(1), Bytes(64 * 1024, 0)}), kOne},
  };
  for (const auto& c : cases) EXPECT_EQ(c.reply, Send(c.message)) << c.what;
  EXPECT_TRUE(listener.values.empty());
}

TEST_F(CPServerHandlerTest, StrangersGetOneForEveryRequest) {
  EXPECT_FALSE(handler.IsAcceptableClient(kStranger));
  EXPECT_FALSE(handler.BeginAttach(kStranger)) << "only enumerated agents can be attached";
  EXPECT_EQ(kOne, Send(kGetVersionRequest, kStranger));
  EXPECT_EQ(kOne, Send(Cat({U32(2), U32(5)}), kStranger));
  EXPECT_EQ(kOne, Send(kInputPasswordCanceled, kStranger));
  EXPECT_EQ(kOne, Send(kGetVersionRequest, 0)) << "a client whose id cannot be told";
  EXPECT_EQ(0u, handler.GetTokenCount());
  EXPECT_EQ(0, listener.canceled);
}

TEST_F(CPServerHandlerTest, AnAttachedAgentMayNotTakeMoreTokens) {
  Attach(kAgent);
  EXPECT_TRUE(handler.IsAcceptableClient(kAgent));
  EXPECT_EQ(kOne, Send(Cat({U32(2), U32(5)})));
  EXPECT_EQ(1u, handler.GetTokenCount());
}

TEST_F(CPServerHandlerTest, FailedAttachLeavesTheAgentUnknown) {
  ASSERT_TRUE(handler.BeginAttach(kAgent));
  const CToken token = TakeToken(kAgent);
  handler.EndAttach(kAgent, false);
  EXPECT_FALSE(handler.IsAcceptableClient(kAgent));
  EXPECT_EQ(kOne, Send(Answer(token, 2, 7, u"Taro", u"pw")));
  EXPECT_TRUE(listener.values.empty());
}

TEST_F(CPServerHandlerTest, TokenThenAnswerReachesTheListenerExactlyOnce) {
  const CToken token = Attach(kAgent);
  EXPECT_NE(0u, token.GetId());
  listener.before = [&] { EXPECT_TRUE(listener.values.empty()); };
  EXPECT_EQ(kZero, Send(Answer(token, 2, 7, u"tARO", u"パスワード")));
  ASSERT_EQ(1u, listener.values.size());
  const CInputPasswordValue& value = listener.values[0];
  EXPECT_EQ(2, value.GetMode());
  EXPECT_EQ(7, value.GetUserValue());
  EXPECT_EQ("tARO", value.GetAccount());
  EXPECT_EQ(u"パスワード", ToU16(value.GetPasswordText()));
}

TEST_F(CPServerHandlerTest, ListenersHearBeforeTheSuccessReplyIsWritten) {
  const CToken token = Attach(kAgent);
  CRecordingChannel channel;
  std::size_t repliesSoFar = 0;
  listener.before = [&] { EXPECT_EQ(repliesSoFar, channel.writes.size()); };
  handler.OnReceive(Answer(token, 2, -1, u"hanako", u""), kAgent, channel);
  repliesSoFar = 1;
  handler.OnReceive(kInputPasswordCanceled, kAgent, channel);
  EXPECT_EQ((std::vector<Bytes>{kZero, kZero}), channel.writes);
  EXPECT_EQ(1u, listener.values.size());
  EXPECT_EQ(1, listener.canceled);
}

TEST_F(CPServerHandlerTest, AnswersThatDoNotMatchTheRequestAreRefused) {
  const CToken token = Attach(kAgent);
  struct Case {
    const char* what;
    Bytes message;
    Bytes reply;
  };
  CToken foreign(token.GetId(), Secure::STL::ByteVector(16, 0x42));
  const std::vector<Case> cases = {
      {"other mode", Answer(token, 1, 7, u"Taro", u"pw"), kOne},
      {"mode 0", Answer(token, 0, 7, u"Taro", u"pw"), kOne},
      {"account of another user value", Answer(token, 2, -1, u"Taro", u"pw"), kOne},
      {"account not requested", Answer(token, 2, 7, u"Jiro", u"pw"), kOne},
      {"sealed with another key", Answer(foreign, 2, 7, u"Taro", u"pw"), kOne},
      {"byte after the password", Answer(token, 2, 7, u"Taro", u"pw", {0}), kThree},
      {"token id 0", Answer(CToken(0, token.GetKey()), 2, 7, u"Taro", u"pw"), kThree},
      {"token id never handed out", Answer(CToken(token.GetId() + 1, token.GetKey()), 2, 7, u"Taro", u"pw"), kThree},
      {"id cut short", {3, 0, 0, 0, 1, 2}, kThree},
      {"no envelope", Cat({U32(3), U32(token.GetId())}), kOne},
      {"canceled with a byte more", Cat({kInputPasswordCanceled, {0}}), kThree},
  };
  for (const auto& c : cases) EXPECT_EQ(c.reply, Send(c.message)) << c.what;
  EXPECT_TRUE(listener.values.empty());
  EXPECT_EQ(0, listener.canceled);
}

TEST_F(CPServerHandlerTest, ATokenBelongsToTheProcessThatTookIt) {
  const CToken mine = Attach(kAgent);
  const CToken theirs = Attach(kOtherAgent);
  EXPECT_NE(mine.GetId(), theirs.GetId());
  EXPECT_EQ(kThree, Send(Answer(mine, 2, 7, u"Taro", u"pw"), kOtherAgent));
  EXPECT_TRUE(listener.values.empty());
  // Both tokens stay valid for their owners.
  EXPECT_EQ(kZero, Send(Answer(theirs, 2, 7, u"Taro", u"pw"), kOtherAgent));
  EXPECT_EQ(kZero, Send(Answer(mine, 2, -1, u"HANAKO", u"pw"), kAgent));
  EXPECT_EQ(2u, listener.values.size());
}

TEST_F(CPServerHandlerTest, ASecondTokenReplacesOnlyThatAgentsOwn) {
  ASSERT_TRUE(handler.BeginAttach(kAgent));
  ASSERT_TRUE(handler.BeginAttach(kOtherAgent));
  const CToken theirs = TakeToken(kOtherAgent);
  const CToken first = TakeToken(kAgent, 1);
  const CToken second = TakeToken(kAgent, 2);
  handler.EndAttach(kAgent, true);
  handler.EndAttach(kOtherAgent, true);
  EXPECT_NE(first.GetId(), second.GetId());
  EXPECT_EQ(2u, handler.GetTokenCount());
  EXPECT_EQ(kThree, Send(Answer(first, 2, 7, u"Taro", u"pw")));
  EXPECT_EQ(kZero, Send(Answer(second, 2, 7, u"Taro", u"pw")));
  EXPECT_EQ(kZero, Send(Answer(theirs, 2, 7, u"Taro", u"pw"), kOtherAgent));
}

TEST_F(CPServerHandlerTest, ATokenStaysWhenItsReplyCannotBeSent) {
  ASSERT_TRUE(handler.BeginAttach(kAgent));
  CRecordingChannel channel;
  channel.failWrites = true;
  handler.OnReceive(Cat({U32(2), U32(9)}), kAgent, channel);
  EXPECT_EQ(1u, channel.writes.size());
  EXPECT_EQ(1u, handler.GetTokenCount());
}

TEST_F(CPServerHandlerTest, AFailingRandomSourceAnswersOne) {
  Testing::CSeededServerHandler broken(envelope, text, [](void*, std::size_t) { throw std::runtime_error("none"); });
  broken.SetEnumeratedAgents({kAgent});
  ASSERT_TRUE(broken.BeginAttach(kAgent));
  CRecordingChannel channel;
  broken.OnReceive(Cat({U32(2), U32(9)}), kAgent, channel);
  EXPECT_EQ(std::vector<Bytes>{kOne}, channel.writes);
  EXPECT_EQ(0u, broken.GetTokenCount());
}

TEST_F(CPServerHandlerTest, ANameThatCouldNotBeSentIsMatchedAsTheEmptyTextThatWent) {
  CInputPasswordParam request;
  request.SetMode(kDialogPasswordOnly);
  // A name that could not be sent went as empty text; an answer naming it is checked against that.
  request.AddUser({"\x81", "", 3});
  handler.SetRequest(request);
  const CToken token = Attach(kAgent);
  EXPECT_EQ(kOne, Send(Answer(token, 1, 3, u"\x81", u"pw")));
  EXPECT_EQ(kZero, Send(Answer(token, 1, 3, u"", u"pw")));

  request.ClearUsers();
  request.AddUser({"", "", 4});
  handler.SetRequest(request);
  EXPECT_EQ(kOne, Send(Answer(token, 1, 4, u"Ωmega", u"pw")));
  ASSERT_EQ(1u, listener.values.size());
  EXPECT_EQ("", listener.values[0].GetAccount());
}

TEST_F(CPServerHandlerTest, NoRequestMeansNoAnswerIsAccepted) {
  CCPServerHandler fresh(envelope, text);
  fresh.AddListener(&listener);
  fresh.SetEnumeratedAgents({kAgent});
  ASSERT_TRUE(fresh.BeginAttach(kAgent));
  CRecordingChannel tokenChannel;
  fresh.OnReceive(Cat({U32(2), U32(77)}), kAgent, tokenChannel);
  fresh.EndAttach(kAgent, true);
  ASSERT_EQ(1u, tokenChannel.writes.size());
  Secure::STL::ByteVector payload;
  ASSERT_TRUE(envelope.Open(DeriveReplyKey(77), std::span(tokenChannel.writes[0]).subspan(4), payload));
  CToken token(payload[0] | (payload[1] << 8) | (payload[2] << 16) | (static_cast<std::uint32_t>(payload[3]) << 24),
               Secure::STL::ByteVector(payload.begin() + 8, payload.end()));
  CRecordingChannel channel;
  fresh.OnReceive(Answer(token, 0, -1, u"", u""), kAgent, channel);
  EXPECT_EQ(std::vector<Bytes>{kOne}, channel.writes);
  EXPECT_TRUE(listener.values.empty());
}

}  // namespace
