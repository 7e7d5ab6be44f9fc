// The agent's sealed messages with the product's envelope, against bytes made by make_golden.py.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/envelope/filler.h"
#include "productdata/protocol/sealed_envelope_codec.h"
#include "productdata/protocol/tests/protocol_test_support.h"
#include "sessionagent/cp_client_commands.h"

namespace {

using namespace Quorvel::CredentialProviderUICommand;
using namespace ProtocolTest;
#include "productdata/protocol/tests/golden_messages.inc"

void GoldenSeed(void* p, std::size_t n) {
  ASSERT_EQ(4u, n);
  const Bytes seed = U32(kGoldenSeed);
  std::memcpy(p, seed.data(), 4);
}

TEST(AgentSealedGolden, TokenReplyOpensToTheGoldenToken) {
  CSealedEnvelopeCodec codec;
  CScriptedChannel channel;
  channel.reply = kGetTokenReply;
  CCPClientCommands client(channel, codec, GoldenSeed);
  CToken token;
  ASSERT_TRUE(client.GetToken(token));
  EXPECT_EQ(std::vector<Bytes>{kGetTokenRequest}, channel.requests);
  EXPECT_EQ(kGoldenTokenId, token.GetId());
  EXPECT_EQ(kGoldenTokenKey, Bytes(token.GetKey().begin(), token.GetKey().end()));

  channel.reply = kGetTokenReply;
  channel.reply[10] ^= 0x01;
  EXPECT_FALSE(client.GetToken(token)) << "a damaged envelope";
  EXPECT_EQ(0u, token.GetId());
}

TEST(AgentSealedGolden, AnswerIsSealedAsTheLayoutSays) {
  IO::EncryptHash::CFixedSealClock clock(kGoldenSealSeconds);
  CSealedEnvelopeCodec codec;
  CScriptedChannel channel;
  channel.reply = U32(0);
  CCPClientCommands client(channel, codec);
  CInputPasswordValueW value;
  value.SetMode(2);
  value.SetUserValue(7);
  value.SetAccount(u"taro");
  value.SetPassword(u"パスワード");
  ASSERT_TRUE(client.InputPassword(CToken(kGoldenTokenId, Secure::STL::ByteVector(kGoldenTokenKey.begin(), kGoldenTokenKey.end())), value));
  EXPECT_EQ(std::vector<Bytes>{kInputPassword}, channel.requests);
}

}  // namespace
