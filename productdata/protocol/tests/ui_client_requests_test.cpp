#include <gtest/gtest.h>

#include <vector>

#include "productdata/protocol/codepage_text_codec.h"
#include "productdata/protocol/ui_client_requests.h"
#include "productdata/protocol/tests/protocol_test_support.h"

namespace {

using namespace Quorvel::CredentialProviderUICommand;
using namespace ProtocolTest;
#include "productdata/protocol/tests/golden_messages.inc"

TEST(UIClientRequests, EveryOrderGoesOutAsTheLayoutSays) {
  CScriptedChannel channel;
  CCodePageTextCodec text;
  CCPUIClientCommands client(channel, text);

  CInputPasswordParam request;
  request.SetMode(kDialogKeyAndPassword);
  request.AddUser({"taro", "\x8E\x52\x93\x63 \x91\xBE\x98\x59", 7});  // 山田 太郎
  request.AddUser({"hanako", "", -1});
  CInputPasswordParam empty;
  empty.SetMode(kDialogPasswordOnly);

  EXPECT_TRUE(client.Attach(1234));
  EXPECT_TRUE(client.Detach());
  EXPECT_TRUE(client.ShowInputPassword(request));
  EXPECT_TRUE(client.ShowInputPassword(empty));
  EXPECT_TRUE(client.CancelInputPassword());
  EXPECT_EQ((std::vector<Bytes>{kAttach1234, kDetach, kShowInputPassword, kShowInputPasswordEmpty,
                                kCancelInputPassword}),
            channel.requests);
}

TEST(UIClientRequests, ANameThatCannotBeConvertedGoesAsEmptyText) {
  CCodePageTextCodec text;
  CInputPasswordParam request;
  request.SetMode(1);
  request.AddUser({"\x81", "ok", 5});  // a lead byte with nothing after it
  EXPECT_EQ(Cat({U32(4), U32(1), U32(1), WStr(u""), WStr(u"ok"), I64(5)}), BuildShowInputPasswordRequest(request, text));
}

TEST(UIClientRequests, OnlyTheExactReplyCountsAsSuccess) {
  struct Case {
    const char* what;
    Bytes reply;
    bool ok;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"0", U32(0), true, true},
      {"0 and four bytes more", Cat({U32(0), U32(0)}), true, false},
      {"1", U32(1), true, false},
      {"3", U32(3), true, false},
      {"three bytes", {0, 0, 0}, true, false},
      {"nothing", {}, true, false},
      {"failed exchange", U32(0), false, false},
  };
  CCodePageTextCodec text;
  for (const auto& c : cases) {
    CScriptedChannel channel;
    channel.reply = c.reply;
    channel.ok = c.ok;
    CCPUIClientCommands client(channel, text);
    EXPECT_EQ(c.expected, client.Attach(1)) << c.what;
    EXPECT_EQ(c.expected, client.Detach()) << c.what;
    EXPECT_EQ(c.expected, client.CancelInputPassword()) << c.what;
    EXPECT_EQ(c.expected, client.ShowInputPassword(CInputPasswordParam())) << c.what;
  }
}

TEST(UIClientRequests, VersionReplyMustBeExactlyTheCodeAndSixteenBytes) {
  CCodePageTextCodec text;
  CScriptedChannel channel;
  CCPUIClientCommands client(channel, text);
  std::array<std::uint8_t, 16> tag{};

  channel.reply = kGetVersionReply;
  ASSERT_TRUE(client.GetVersion(tag));
  EXPECT_EQ(Bytes(kGetVersionReply.begin() + 4, kGetVersionReply.end()), Bytes(tag.begin(), tag.end()));
  EXPECT_EQ(kGetVersionRequest, channel.requests.back());

  channel.reply = Cat({U32(0), U32(1), U32(0), U32(0), U32(2)});
  ASSERT_TRUE(client.GetVersion(tag)) << "the caller compares the tag";
  EXPECT_EQ(2, tag[12]);

  channel.reply = Cat({kGetVersionReply, {0}});
  EXPECT_FALSE(client.GetVersion(tag));
  channel.reply = Cat({U32(1), Bytes(16, 0)});
  EXPECT_FALSE(client.GetVersion(tag));
}

}  // namespace
