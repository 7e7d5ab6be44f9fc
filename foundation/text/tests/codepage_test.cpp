#include <gtest/gtest.h>

#include <string>

#include "foundation/text/codepage.h"

namespace {

struct CodePageCase {
  std::u16string wide;
  std::string cp932;
  bool usedDefault;
  std::u16string readBack;
};

const CodePageCase kCases[] = {
#include "codepage_vectors.inc"
};

class CodePage : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePage, WideToMultiByteGivesExactFormsOrTheDefaultCharacter) {
  const CodePageCase& c = GetParam();
  bool usedDefault = !c.usedDefault;
  EXPECT_EQ(Text::WideToMultiByte(c.wide, &usedDefault), c.cp932);
  EXPECT_EQ(usedDefault, c.usedDefault);
  EXPECT_EQ(Text::WideToMultiByte(c.wide), c.cp932);
}

TEST_P(CodePage, MultiByteToWideReadsBackEveryExactForm) {
  const CodePageCase& c = GetParam();
  EXPECT_EQ(Text::MultiByteToWide(c.cp932), c.readBack);
}

INSTANTIATE_TEST_SUITE_P(Vectors, CodePage, ::testing::ValuesIn(kCases));

TEST(CodePageInvalid, UndecodableBytesAreReplacedAndTheRestKept) {
  // 0x81 0x20: a lead byte followed by a byte that cannot trail it.
  const std::u16string wide = Text::MultiByteToWide(std::string("ab\x81\x20" "cd", 6));
  ASSERT_GE(wide.size(), 5u);
  EXPECT_EQ(wide.substr(0, 2), u"ab");
  EXPECT_EQ(wide.substr(wide.size() - 2), u"cd");
  EXPECT_NE(wide[2], u'\x81');
}

}  // namespace
