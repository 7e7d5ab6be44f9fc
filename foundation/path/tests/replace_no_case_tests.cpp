#include "foundation/path/replace_no_case.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* what;
  std::string text;
  std::string search;
  std::string replacement;
  std::string expected;
};

// Double-byte characters of code page 932 used below: ソ = 83 5C (trail byte '\'),
// ア = 83 41 (trail byte 'A'), 日 = 93 FA; ﾗ = D7 is a single-byte katakana.
const Case kCases[] = {
    {"case does not matter", "C:\\<csidl_appdata>\\x", "<CSIDL_APPDATA>", "D:\\ad", "C:\\D:\\ad\\x"},
    {"every occurrence", "<A>-<a>-<A>", "<a>", "z", "z-z-z"},
    {"replacement holding the search text", "x<A>y", "<A>", "<A><A>", "x<A><A>y"},
    {"trail byte is not a match start", "\x83\x5Cx", "\\x", "!", "\x83\x5Cx"},
    {"trail byte is not lowered", "\x83\x41", "\x83\x61", "!", "\x83\x41"},
    {"trail byte letter is not lowered in the search", "\x83\x61", "\x83\x41", "!", "\x83\x61"},
    {"double-byte text matches whole", "\x93\xFA<P>\x93\xFA", "\x93\xFA<p>", "#", "#\x93\xFA"},
    {"single-byte katakana is a character", "\xD7" "A", "a", "b", "\xD7" "b"},
    {"empty search changes nothing", "abc", "", "x", "abc"},
    {"search longer than text", "ab", "abc", "x", "ab"},
    {"no match", "abc", "d", "x", "abc"},
    {"lead byte at the end stands alone", "a\x83", "\x83", "x", "ax"},
};

TEST(ReplaceNoCase, Cases) {
  for (const Case& c : kCases) {
    std::string text = c.text;
    Path::ReplaceNoCase(text, c.search, c.replacement);
    EXPECT_EQ(text, c.expected) << c.what;
  }
}

}  // namespace
