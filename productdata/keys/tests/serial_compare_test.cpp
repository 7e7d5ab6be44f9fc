// Serials of key identities compare without regard to the case of their single-byte letters.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "productdata/keys/usb_info_data.h"

namespace {

struct SerialCase {
  const char* name;
  std::string a;
  std::string b;
  bool equal;
};

class SerialCompare : public ::testing::TestWithParam<SerialCase> {};

TEST_P(SerialCompare, MatchesExpectation) {
  const SerialCase& c = GetParam();
  EXPECT_EQ(CUsbInfoData(1, 2, c.a) == CUsbInfoData(1, 2, c.b), c.equal) << c.name;
  EXPECT_EQ(CUsbInfoData(1, 2, c.b) == CUsbInfoData(1, 2, c.a), c.equal) << c.name << " (swapped)";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SerialCompare,
    ::testing::Values(
        SerialCase{"ascii case ignored", "ab12cd", "AB12CD", true},
        SerialCase{"mixed ascii case", "aB1z", "Ab1Z", true},
        SerialCase{"different ascii", "AB12", "AB13", false},
        SerialCase{"both empty", "", "", true},
        SerialCase{"prefix is not equal", "AB1", "AB12", false},
        // ア (0x83 0x41) and ヂ (0x83 0x61): the trail bytes look like 'A' and 'a'.
        SerialCase{"trail byte not folded", "\x83\x41", "\x83\x61", false},
        SerialCase{"same double-byte", "X\x83\x41y", "x\x83\x41Y", true},
        // 0x41 0x83 0x41 vs 0x61 0x83 0x41: the leading letter folds, the character after it not.
        SerialCase{"letter before double-byte", "A\x83\x41", "a\x83\x41", true},
        // A lead byte followed by 'a' against the same lead byte followed by 'A' differs even
        // though each of the pairs would be equal as single bytes.
        SerialCase{"kanji trail 0x61", "\x88\x61", "\x88\x41", false},
        // Half-width katakana (single byte, above 0x7F) has no case.
        SerialCase{"half-width katakana", "\xB1", "\xB1", true},
        SerialCase{"half-width katakana differs", "\xB1", "\xB2", false},
        // A lead byte cut off at the end compares as a single byte.
        SerialCase{"dangling lead byte", "AB\x83", "ab\x83", true},
        SerialCase{"dangling lead vs pair", "\x83", "\x83\x41", false},
        // Letters outside ASCII's a-z keep their bytes: '[' (0x5B) is not '{' (0x7B).
        SerialCase{"no folding beyond letters", "[", "{", false}),
    [](const ::testing::TestParamInfo<SerialCase>& info) {
      std::string n = info.param.name;
      for (char& ch : n) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

TEST(UsbInfoData, EqualityUsesIdsAndCaseBlindSerial) {
  const CUsbInfoData base(0x1234, 0x5678, "ab12");
  EXPECT_TRUE(base == CUsbInfoData(0x1234, 0x5678, "AB12"));
  EXPECT_FALSE(base == CUsbInfoData(0x1235, 0x5678, "ab12"));
  EXPECT_FALSE(base == CUsbInfoData(0x1234, 0x5679, "ab12"));
  EXPECT_FALSE(base == CUsbInfoData(0x1234, 0x5678, "ab13"));
  EXPECT_TRUE(base != CUsbInfoData(0x1234, 0x5679, "AB12"));

  const CUsbInfoData fresh;
  EXPECT_EQ(fresh.GetVendorId(), 0);
  EXPECT_EQ(fresh.GetProductId(), 0);
  EXPECT_TRUE(fresh.GetSerial().empty());
}

}  // namespace
