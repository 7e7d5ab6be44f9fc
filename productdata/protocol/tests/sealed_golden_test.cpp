// The sealed messages with the product's envelope, against bytes made by make_golden.py.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/crypto/endecrypt.h"
#include "foundation/envelope/filler.h"
#include "productdata/protocol/codepage_text_codec.h"
#include "productdata/protocol/cp_server_handler.h"
#include "productdata/protocol/reply_key.h"
#include "productdata/protocol/sealed_envelope_codec.h"
#include "productdata/protocol/tests/protocol_test_support.h"
#include "testing/protocolfake/seeded_server_handler.h"

namespace {

using namespace Quorvel::CredentialProviderUICommand;
using namespace ProtocolTest;
#include "productdata/protocol/tests/golden_messages.inc"

// Hands out the golden token: the id on the first draw, the key on the second.
void GoldenTokenSource(void* p, std::size_t n) {
  if (n == 4) {
    const Bytes id = U32(kGoldenTokenId);
    std::memcpy(p, id.data(), 4);
  } else {
    ASSERT_EQ(16u, n);
    std::memcpy(p, kGoldenTokenKey.data(), 16);
  }
}

struct Listener : ICPServerEventListener {
  void OnInputPassword(const CInputPasswordValue& value) override { values.push_back(value); }
  void OnInputPasswordCanceled() override {}
  std::vector<CInputPasswordValue> values;
};

class SealedGoldenTest : public ::testing::Test {
 protected:
  SealedGoldenTest() : handler(codec, text, GoldenTokenSource) {
    handler.AddListener(&listener);
    handler.SetEnumeratedAgents({100});
    CInputPasswordParam request;
    request.SetMode(kDialogKeyAndPassword);
    request.AddUser({"taro", "", 7});
    handler.SetRequest(request);
  }
  CSealedEnvelopeCodec codec;
  CCodePageTextCodec text;
  Testing::CSeededServerHandler handler;
  Listener listener;
  IO::EncryptHash::CFixedSealClock clock{kGoldenSealSeconds};
};

TEST_F(SealedGoldenTest, TokenReplyAndPasswordAnswerMatchTheLayout) {
  ASSERT_TRUE(handler.BeginAttach(100));
  CRecordingChannel tokenReply;
  handler.OnReceive(kGetTokenRequest, 100, tokenReply);
  handler.EndAttach(100, true);
  EXPECT_EQ(std::vector<Bytes>{kGetTokenReply}, tokenReply.writes);

  CRecordingChannel answerReply;
  handler.OnReceive(kInputPassword, 100, answerReply);
  EXPECT_EQ(std::vector<Bytes>{U32(0)}, answerReply.writes);
  ASSERT_EQ(1u, listener.values.size());
  EXPECT_EQ(2, listener.values[0].GetMode());
  EXPECT_EQ(7, listener.values[0].GetUserValue());
  EXPECT_EQ("taro", listener.values[0].GetAccount());
  EXPECT_EQ(u"パスワード", ToU16(listener.values[0].GetPasswordText()));
}

TEST_F(SealedGoldenTest, DamagedEnvelopesAreRefused) {
  ASSERT_TRUE(handler.BeginAttach(100));
  CRecordingChannel ignored;
  handler.OnReceive(kGetTokenRequest, 100, ignored);
  handler.EndAttach(100, true);
  struct Case {
    const char* what;
    Bytes message;
  };
  Bytes flipped = kInputPassword;
  flipped[20] ^= 1;
  const std::vector<Case> cases = {
      {"a ciphertext bit flipped", flipped},
      {"not whole blocks", Bytes(kInputPassword.begin(), kInputPassword.end() - 1)},
      {"no ciphertext", Bytes(kInputPassword.begin(), kInputPassword.begin() + 8)},
  };
  for (const auto& c : cases) {
    CRecordingChannel channel;
    handler.OnReceive(c.message, 100, channel);
    EXPECT_EQ(std::vector<Bytes>{U32(1)}, channel.writes) << c.what;
  }
  EXPECT_TRUE(listener.values.empty());
}

TEST(SealedEnvelopeCodec, KeysOfAnotherLengthAreRefused) {
  CSealedEnvelopeCodec codec;
  Secure::STL::ByteVector out;
  const Bytes payload = {1, 2, 3};
  EXPECT_THROW(codec.Seal(Secure::STL::ByteVector(15, 1), payload, out), std::exception);
  EXPECT_FALSE(codec.Open(Secure::STL::ByteVector(24, 1), kGetTokenReply, out));
  codec.Seal(Secure::STL::ByteVector(16, 1), payload, out);
  Secure::STL::ByteVector opened;
  ASSERT_TRUE(codec.Open(Secure::STL::ByteVector(16, 1), out, opened));
  EXPECT_EQ(payload, Bytes(opened.begin(), opened.end()));
  EXPECT_FALSE(codec.Open(Secure::STL::ByteVector(16, 2), out, opened));
}

}  // namespace

namespace {

TEST(TokenCipher, EncryptsUnderTheTokenKeyFromAZeroIv) {
  using namespace Quorvel::CredentialProviderUICommand;
  // AES-128 of one zero block under the key 10..1F, from python's cryptography package.
  const std::vector<std::uint8_t> expected = {0xED, 0xA3, 0x30, 0xF9, 0x0E, 0xEC, 0xD1, 0x6C,
                                              0x00, 0x3E, 0x5F, 0xB0, 0x9B, 0xCF, 0xF3, 0x58};
  CToken token(5, Secure::STL::ByteVector(kGoldenTokenKey.begin(), kGoldenTokenKey.end()));
  CEnDecrypt cipher;
  token.InitializeCipher(cipher);
  std::vector<std::uint8_t> block(16, 0);
  cipher.Encrypt(block.data(), block.data(), 16, true);
  EXPECT_EQ(expected, block);
  CEnDecrypt unused;
  EXPECT_THROW(CToken().InitializeCipher(unused), std::invalid_argument);
}

}  // namespace
