#include "productdata/settings/sign_in_account_rule.h"

#include <gtest/gtest.h>

namespace Quorvel::Setting {
namespace {

struct RuleCase {
  const char* name;
  std::int32_t accountType;
  const char* sid;
  bool domainJoined;
  bool expected;
};

class SignInAccountRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SignInAccountRuleTest, DecidesFromTheEntryTheLocalSidsAndTheJoinState) {
  const RuleCase& c = GetParam();
  V2::CKeySignInData entry;
  entry.accountType = c.accountType;
  entry.sid = c.sid;
  entry.domain = "CORP";
  entry.user = "taro";
  CSignInAccountContext context;
  context.localSids = {"S-1-5-21-1-2-3-1001", "S-1-5-21-1-2-3-1002"};
  context.domainJoined = c.domainJoined;
  EXPECT_EQ(CanAccountSignInHere(entry, context), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, SignInAccountRuleTest,
    ::testing::Values(RuleCase{"LocalKnown", 1, "S-1-5-21-1-2-3-1002", false, true},
                      RuleCase{"LocalKnownInOtherCase", 1, "s-1-5-21-1-2-3-1001", false, true},
                      RuleCase{"LocalUnknown", 1, "S-1-5-21-1-2-3-1003", true, false},
                      RuleCase{"LocalPrefixOfKnown", 1, "S-1-5-21-1-2-3-100", false, false},
                      RuleCase{"LocalWithoutSid", 1, "", false, false},
                      RuleCase{"DomainOnJoinedPc", 2, "", true, true},
                      RuleCase{"DomainOnPcNotJoined", 2, "S-1-5-21-1-2-3-1001", false, false},
                      RuleCase{"UnknownType", 3, "S-1-5-21-1-2-3-1001", true, false}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Quorvel::Setting
