#include "framework/string_resource.h"

#include <gtest/gtest.h>

#include "framework/module.h"
#include "framework/tests/framework_test_resources.h"

namespace {

#include "framework/tests/expected_strings.inc"

TEST(StringResource, LoadsMultibyteAndWideFromTheGivenModule) {
  const HMODULE module = ::GetModuleHandleA(nullptr);
  ASSERT_EQ(module, Framework::CurrentModule());
  const std::string expected(reinterpret_cast<const char*>(kPromptCp932), sizeof kPromptCp932);
  EXPECT_EQ(Framework::LoadResourceString(module, IDS_TEST_PROMPT), expected);
  EXPECT_EQ(Framework::LoadResourceStringWide(module, IDS_TEST_PROMPT), u"パスワードを入力してください。");
  EXPECT_EQ(Framework::LoadResourceString(module, IDS_TEST_ASCII), "plain");
}

TEST(StringResource, MissingStringIsReported) {
  const HMODULE module = ::GetModuleHandleA(nullptr);
  std::string text = "kept";
  std::u16string wide = u"kept";
  EXPECT_FALSE(Framework::TryLoadResourceString(module, 4999, text));
  EXPECT_FALSE(Framework::TryLoadResourceString(module, 4999, wide));
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(wide, u"kept");
  EXPECT_EQ(Framework::LoadResourceString(module, 4999), "");
  // Another module's table does not hold this program's strings.
  EXPECT_FALSE(Framework::TryLoadResourceString(::GetModuleHandleA("kernel32"), IDS_TEST_PROMPT, text));
}

}  // namespace
