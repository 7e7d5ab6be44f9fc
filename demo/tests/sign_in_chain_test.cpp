// The sign-in that tools/demo plays, as a test: every check of every step is an assertion, and
// a step that fails ends the chain, since each step builds on the ones before it. Then the
// unlock of the session's own user with their key and a stored password, without a dialog.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "demo/scenario/sign_in_chain.h"

namespace {

using Demo::CSignInChain;
using Demo::CStepReport;

std::string PictureFolder(const char* scene) {
  const std::string folder = DISPLAY_TEST_SCREENSHOT_DIR;
  ::CreateDirectoryA(folder.c_str(), nullptr);
  return folder + "/" + scene;
}

// Each failed check on its own line, naming its step.
void ExpectEveryCheck(const CStepReport& report) {
  for (const Demo::CCheck& check : report.checks) {
    EXPECT_TRUE(check.ok) << "step " << report.number << " (" << report.title << "): " << check.what
                          << (check.detail.empty() ? "" : ": ") << check.detail;
  }
  EXPECT_FALSE(report.checks.empty()) << "step " << report.number << " checked nothing";
}

TEST(SignInChain, AFirstSignInWithAKeyAsTheDemoPlaysIt) {
  CSignInChain chain(PictureFolder("sign_in_chain"));
  for (int number = 1; number <= CSignInChain::kSteps; ++number) {
    const CStepReport report = chain.Step(number);
    ExpectEveryCheck(report);
    ASSERT_TRUE(report.Passed()) << "the steps after step " << number << " build on it";
  }
}

TEST(SignInChain, TheSessionsUserUnlocksWithTheirKeyAndAStoredPasswordWithoutADialog) {
  CSignInChain chain(PictureFolder("sign_in_chain_unlock"));
  const std::vector<CStepReport> reports = chain.Unlock();
  for (const CStepReport& report : reports) ExpectEveryCheck(report);
  EXPECT_EQ(reports.size(), static_cast<std::size_t>(CSignInChain::kUnlockSteps)) << "the steps after a failed one are not played";
}

}  // namespace
