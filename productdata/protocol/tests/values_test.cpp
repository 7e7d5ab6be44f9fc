#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "productdata/protocol/input_password_param.h"
#include "productdata/protocol/input_password_value.h"
#include "productdata/protocol/message_reader.h"
#include "productdata/protocol/name_manager.h"
#include "productdata/protocol/reply_key.h"
#include "productdata/protocol/text_codec.h"
#include "productdata/protocol/token.h"
#include "productdata/protocol/tests/protocol_test_support.h"

namespace {

using namespace Quorvel::CredentialProviderUICommand;
using ProtocolTest::Bytes;
#include "productdata/protocol/tests/golden_messages.inc"

Bytes ToBytes(const Secure::STL::ByteVector& v) { return Bytes(v.begin(), v.end()); }

TEST(ProtocolValues, DefaultsAreEmpty) {
  const CInputPasswordValue value;
  EXPECT_EQ(0, value.GetMode());
  EXPECT_TRUE(value.GetAccount().empty());
  EXPECT_TRUE(value.GetPassword().IsEmpty());
  EXPECT_EQ(0u, value.GetPasswordText().size());
  EXPECT_EQ(-1, value.GetUserValue());

  const CToken token;
  EXPECT_EQ(0u, token.GetId());
  EXPECT_TRUE(token.GetKey().empty());
  EXPECT_FALSE(token.IsUsable());
}

TEST(ProtocolValues, CopyingARequestCopiesEveryUserInOrder) {
  CInputPasswordParamW request;
  request.SetMode(kDialogKeyAndPassword);
  request.AddUser({u"taro", u"山田", 7});
  request.AddUser({u"hanako", u"", -1});
  const CInputPasswordParamW copy = request;
  ASSERT_EQ(2u, copy.GetUsers().size());
  EXPECT_EQ(2, copy.GetMode());
  EXPECT_EQ(u"taro", copy.GetUsers()[0].GetAccount());
  EXPECT_EQ(u"山田", copy.GetUsers()[0].GetDisplayName());
  EXPECT_EQ(7, copy.GetUsers()[0].GetUserValue());
  EXPECT_EQ(u"hanako", copy.GetUsers()[1].GetAccount());
  EXPECT_EQ(-1, copy.GetUsers()[1].GetUserValue());
}

TEST(ProtocolValues, PipeNamesCarryTheDecimalId) {
  EXPECT_EQ("\\\\.\\pipe\\{8FF52792-AA7E-4DD9-B3F4-1669F14CE3B5}-1234", CNameManager::GetCPServerName(1234));
  EXPECT_EQ(u"\\\\.\\pipe\\{31816424-5E1E-4AE6-AEB1-FC8021AE3F6E}-1234", CNameManagerW::GetCPUIServerName(1234));
  EXPECT_EQ(u"\\\\.\\pipe\\{8FF52792-AA7E-4DD9-B3F4-1669F14CE3B5}-7", CNameManagerW::GetCPServerName(7));
}

TEST(ProtocolValues, ReplyKeyIsTheFirstFourGeneratorOutputs) {
  EXPECT_EQ(kReplyKeySeed5489, ToBytes(DeriveReplyKey(5489)));
  EXPECT_EQ(kReplyKeySeed12345678, ToBytes(DeriveReplyKey(kGoldenSeed)));
  EXPECT_NE(ToBytes(DeriveReplyKey(1)), ToBytes(DeriveReplyKey(2)));
}

TEST(ProtocolValues, GeneratedTokensAreNonzeroWithSixteenKeyBytes) {
  std::set<std::uint32_t> ids;
  for (int i = 0; i < 32; ++i) {
    CToken token;
    token.Generate();
    EXPECT_TRUE(token.IsUsable());
    EXPECT_EQ(16u, token.GetKey().size());
    ids.insert(token.GetId());
  }
  EXPECT_GT(ids.size(), 30u);
}

int g_calls = 0;
void ZeroIdThenCounting(void* p, std::size_t n) {
  ++g_calls;
  std::memset(p, g_calls == 1 ? 0 : g_calls, n);
}
void AlwaysZero(void* p, std::size_t n) { std::memset(p, 0, n); }
void Failing(void*, std::size_t) { throw std::runtime_error("no randomness"); }

TEST(ProtocolValues, TokenGenerationNeverHandsOutIdZero) {
  g_calls = 0;
  CToken token;
  token.Generate(ZeroIdThenCounting);
  EXPECT_EQ(0x02020202u, token.GetId());
  EXPECT_EQ(Bytes(16, 3), ToBytes(token.GetKey()));

  CToken broken;
  EXPECT_THROW(broken.Generate(AlwaysZero), std::runtime_error);
  EXPECT_THROW(broken.Generate(Failing), std::runtime_error);
  EXPECT_FALSE(broken.IsUsable());
}

TEST(MessageReader, WideStringsAreCheckedAgainstWhatRemains) {
  struct Case {
    const char* what;
    Bytes bytes;
    bool ok;
    std::u16string text;
  };
  const std::vector<Case> cases = {
      {"empty string", {0, 0, 0, 0}, true, u""},
      {"two code units", {4, 0, 0, 0, 'a', 0, 0x30, 0x30}, true, u"a\u3030"},
      {"odd length", {3, 0, 0, 0, 'a', 0, 'b'}, false, u""},
      {"length beyond the message", {6, 0, 0, 0, 'a', 0, 'b', 0}, false, u""},
      {"huge length", {0xFE, 0xFF, 0xFF, 0xFF, 'a', 0}, false, u""},
      {"length cut short", {2, 0, 0}, false, u""},
  };
  for (const auto& c : cases) {
    CMessageReader reader(c.bytes);
    std::u16string text = u"left over";
    EXPECT_EQ(c.ok, reader.ReadWString(text)) << c.what;
    if (c.ok) {
      EXPECT_EQ(c.text, text) << c.what;
    }
  }
}

TEST(MessageReader, IntegersAreLittleEndianAndNeverReadPastTheEnd) {
  const Bytes bytes = {0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1};
  CMessageReader reader(bytes);
  std::uint32_t u = 0;
  std::int64_t v = 0;
  ASSERT_TRUE(reader.ReadU32(u));
  EXPECT_EQ(0x12345678u, u);
  ASSERT_TRUE(reader.ReadI64(v));
  EXPECT_EQ(-1, v);
  EXPECT_FALSE(reader.ReadU32(u));
  EXPECT_EQ(1u, reader.Remaining());
}

TEST(TextCodec, AccountNamesCompareWithoutRegardToCase) {
  struct Case {
    std::u16string a, b;
    bool equal;
  };
  const std::vector<Case> cases = {
      {u"Taro", u"tARO", true},        {u"ÉLODIE", u"élodie", true},     {u"ＴＡＲＯ", u"ｔａｒｏ", true},
      {u"ПЁТР", u"пётр", true},        {u"Ĳsbrand", u"ĳSBRAND", true},   {u"山田", u"山田", true},
      {u"taro", u"tarо", false /* Cyrillic o */}, {u"taro", u"taro2", false}, {u"İ", u"i", false},
      {u"", u"", true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.equal, EqualNoCase(c.a, c.b)) << std::string(c.a.begin(), c.a.end());
}

}  // namespace
