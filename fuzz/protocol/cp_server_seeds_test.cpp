// The provider's server fuzzer starts from inputs that reach the answer checks: its saved
// seeds take a token and deliver an answer sealed with it, so the fuzzer mutates from there.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/protocol/cp_server_input.h"

namespace {

std::vector<std::uint8_t> Seed(const std::string& name) {
  std::ifstream in(std::string(CP_SERVER_CORPUS) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ProtocolFuzz::CCountingListener RunInput(const std::vector<std::uint8_t>& input) {
  ProtocolFuzz::CCountingListener listener;
  ProtocolFuzz::RunProviderServerInput(input.data(), input.size(), listener);
  return listener;
}

TEST(ProviderServerSeeds, TheAnswerSeedIsOpenedCheckedAndDelivered) {
  const std::vector<std::uint8_t> seed = Seed("attach_then_answer");
  ASSERT_FALSE(seed.empty());
  const auto listener = RunInput(seed);
  EXPECT_EQ(listener.answers, 1);
  EXPECT_EQ(std::u16string(listener.lastPassword.data(), listener.lastPassword.size()), u"pw");
}

TEST(ProviderServerSeeds, TheCancelSeedIsDelivered) {
  const std::vector<std::uint8_t> seed = Seed("attach_then_cancel");
  ASSERT_FALSE(seed.empty());
  EXPECT_EQ(RunInput(seed).cancellations, 1);
}

TEST(ProviderServerSeeds, AnAnswerForAnAccountNotAskedForStaysUnheard) {
  const std::vector<std::uint8_t> seed = Seed("attach_then_unasked_answer");
  ASSERT_FALSE(seed.empty());
  EXPECT_EQ(RunInput(seed).answers, 0);
}

TEST(ProviderServerSeeds, AnyChangedByteOfTheSealedAnswerIsRefused) {
  const std::vector<std::uint8_t> seed = Seed("attach_then_answer");
  ASSERT_GT(seed.size(), 20u);
  // The sealed part begins after the standing byte, the token request, the marker, the
  // command and the token id.
  for (std::size_t i = seed.size() - 1; i >= 1 + 8 + 3 + 8; --i) {
    std::vector<std::uint8_t> changed = seed;
    changed[i] ^= 0x01;
    EXPECT_EQ(RunInput(changed).answers, 0) << "byte " << i;
  }
}

}  // namespace
