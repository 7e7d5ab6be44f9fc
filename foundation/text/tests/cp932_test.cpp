// Case folding of code page 932 text touches single-byte letters only: a trail byte can look like
// a letter (ア is 0x83 0x41) and keeps its value.
#include <gtest/gtest.h>

#include "foundation/text/cp932.h"

namespace {

TEST(Cp932, FoldingChangesSingleByteLettersOnly) {
  EXPECT_EQ(Text::LowerSingleBytes("AbC\x83\x41Z\xD7"), "abc\x83\x41z\xD7");
  EXPECT_EQ(Text::UpperSingleBytes("aBc\x83\x61z\xB1"), "ABC\x83\x61Z\xB1");
  // A lead byte at the very end stands alone, and the letter after a trail byte folds.
  EXPECT_EQ(Text::UpperSingleBytes("\x83\x61q\x83"), "\x83\x61Q\x83");
  EXPECT_EQ(Text::UpperSingleBytes(""), "");
}

TEST(Cp932, ByteClasses) {
  for (unsigned value = 0; value < 256; ++value) {
    const auto byte = static_cast<unsigned char>(value);
    EXPECT_EQ(Text::IsCp932LeadByte(byte), (value >= 0x81 && value <= 0x9F) || (value >= 0xE0 && value <= 0xFC)) << value;
    EXPECT_EQ(Text::IsCp932TrailByte(byte), value >= 0x40 && value <= 0xFC && value != 0x7F) << value;
  }
}

}  // namespace
