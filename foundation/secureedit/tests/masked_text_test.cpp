// The masked edit's text logic: which units of the window text are new, where they go in the
// password, and which changes are refused.
#include "foundation/secureedit/masked_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using SecureEdit::CMaskedEdit;

// In the cases below 'M' stands for the mask character of the build.
template <class Char>
std::basic_string<Char> Shown(const char* pattern, std::basic_string<Char> inserted = {}) {
  // One pattern character can become several units: "M_" with the two bytes 0x82 0xD7 inserted
  // gives three bytes, a mask and one double-byte character. Carets in the cases count these
  // resulting units, not the characters of the pattern.
  std::basic_string<Char> text;
  for (const char* p = pattern; *p; ++p) {
    if (*p == 'M') {
      text.push_back(SecureEdit::CMaskTraits<Char>::kMask);
    } else if (*p == '_') {
      text += inserted;
    } else {
      // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended into a
      // wrong UTF-16 unit.
      text.push_back(static_cast<Char>(static_cast<unsigned char>(*p)));
    }
  }
  return text;
}

// One change as the control meets it: `password` is the state before the change, `window` and
// `caret` the state after it. `expected` and `expectedCaret` are compared only for a splice, so
// the refused and unchanged cases leave them empty and zero.
struct MultibyteCase {
  const char* label;
  std::string password;
  const char* window;     // masks 'M', literal ASCII, '_' for `inserted`
  std::string inserted;   // raw code page 932 bytes
  // Counted in bytes of the finished window text, so one double-byte character typed behind one
  // mask puts it at 3.
  std::size_t caret;
  CMaskedEdit::Kind kind;
  std::string expected;   // the new password when spliced
  std::size_t expectedCaret;
};

const std::string kBe = "\x82\xD7";   // べ: its trail byte is the mask byte
const std::string kTame = "\x88\xD7"; // 為
const std::string kRa = "\xD7";       // ﾗ: the mask byte itself

// GoogleTest finds this by argument-dependent lookup and prints the label instead of a dump of the
// struct's bytes.
void PrintTo(const MultibyteCase& c, std::ostream* os) { *os << c.label; }

class MultibyteEditTest : public ::testing::TestWithParam<MultibyteCase> {};

// FindEdit is not told what was deleted. It has to work that out from the masks left, the caret
// and the old password, and ApplyEdit then builds the new password from its answer.
TEST_P(MultibyteEditTest, SplicesTheChangeIntoThePassword) {
  const MultibyteCase& c = GetParam();
  const std::string window = Shown<char>(c.window, c.inserted);
  const CMaskedEdit edit = SecureEdit::FindEdit<char>(window, c.caret, c.password);
  ASSERT_EQ(edit.kind, c.kind);
  // A refused or unchanged edit has no result to apply, so its remaining fields are not looked at.
  if (c.kind != CMaskedEdit::Kind::Splice) return;
  std::string result;
  SecureEdit::ApplyEdit<std::string, char>(c.password, window, edit, result);
  EXPECT_EQ(result, c.expected);
  // The caret can differ from the one in the window: "MxM" with caret 2 over one double-byte
  // character gives 3, because the x moves behind both bytes of it.
  EXPECT_EQ(edit.Caret(), c.expectedCaret);
}

// In "MxMM" with caret 2 over "abc", one mask keeps a, x is new and two masks keep bc, which gives
// "axbc". Where only masks are left the caret decides: "MM" over "abc" has lost c with caret 2 but
// b with caret 1. The labels become test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, MultibyteEditTest,
    ::testing::Values(
        MultibyteCase{"FirstCharacterIntoEmpty", "", "a", "", 1, CMaskedEdit::Kind::Splice, "a", 1},
        MultibyteCase{"ThirdCharacterAtEnd", "ab", "MMc", "", 3, CMaskedEdit::Kind::Splice, "abc", 3},
        MultibyteCase{"InsertAtCaret", "abc", "MxMM", "", 2, CMaskedEdit::Kind::Splice, "axbc", 2},
        MultibyteCase{"BackspaceAtEnd", "abc", "MM", "", 2, CMaskedEdit::Kind::Splice, "ab", 2},
        MultibyteCase{"BackspaceInMiddle", "abc", "MM", "", 1, CMaskedEdit::Kind::Splice, "ac", 1},
        MultibyteCase{"SelectAllAndType", "abc", "z", "", 1, CMaskedEdit::Kind::Splice, "z", 1},
        MultibyteCase{"ReplaceSelection", "abcd", "MyM", "", 2, CMaskedEdit::Kind::Splice, "ayd", 2},
        MultibyteCase{"PasteIntoMiddle", "abcd", "MMxyMM", "", 4, CMaskedEdit::Kind::Splice, "abxycd", 4},
        MultibyteCase{"SelectAllAndDelete", "abc", "", "", 0, CMaskedEdit::Kind::Splice, "", 0},
        MultibyteCase{"MasksOfShownLengthChangeNothing", "abc", "MMM", "", 1, CMaskedEdit::Kind::Unchanged, "", 0},
        // Double-byte characters: the mask byte as a trail byte is text, not a mask.
        MultibyteCase{"TypeDoubleByteAtEnd", "a", "M_", kBe, 3, CMaskedEdit::Kind::Splice, "a" + kBe, 3},
        MultibyteCase{"TypeDoubleByteAtStart", "ab", "_MM", kTame, 2, CMaskedEdit::Kind::Splice, kTame + "ab", 2},
        MultibyteCase{"PasteDoubleBytesBetween", "ab", "M_M", kBe + kTame, 5, CMaskedEdit::Kind::Splice,
                      "a" + kBe + kTame + "b", 5},
        MultibyteCase{"BackspaceInsideDoubleByteRemovesIt", "a" + kBe + "c", "MMM", "", 1, CMaskedEdit::Kind::Splice,
                      "ac", 1},
        MultibyteCase{"DeleteInsideDoubleByteRemovesIt", "a" + kBe + "c", "MMM", "", 2, CMaskedEdit::Kind::Splice,
                      "ac", 1},
        MultibyteCase{"BackspaceAfterDoubleByteRemovesIt", "a" + kBe, "MM", "", 2, CMaskedEdit::Kind::Splice, "a", 1},
        MultibyteCase{"TypeInsideDoubleByteGoesBehindIt", kBe, "MxM", "", 2, CMaskedEdit::Kind::Splice, kBe + "x", 3},
        MultibyteCase{"ReplaceHalfADoubleByteReplacesIt", "a" + kBe, "Mx", "", 2, CMaskedEdit::Kind::Splice, "ax", 2},
        // The mask character itself cannot be part of a password.
        MultibyteCase{"MaskAmongPastedText", "ab", "Mx_yM", kRa, 0, CMaskedEdit::Kind::Refused, "", 0},
        MultibyteCase{"MoreMasksThanShown", "ab", "MMM", "", 3, CMaskedEdit::Kind::Refused, "", 0},
        MultibyteCase{"MaskNextToTypedText", "ab", "MMxM", "", 3, CMaskedEdit::Kind::Refused, "", 0},
        MultibyteCase{"CaretBeyondTextIsClamped", "abc", "MM", "", 9, CMaskedEdit::Kind::Splice, "ab", 2}),
    [](const auto& info) { return std::string(info.param.label); });

// A mask byte counts only where a character begins. In 0x88 0xD7 0xD7 the first 0xD7 is the trail
// byte of the lead before it and the second stands alone, so that text does contain a mask.
TEST(MaskRecognitionTest, MaskByteCountsOnlyAtCharacterBoundaries) {
  struct Case {
    std::string text;
    bool expected;
  };
  // The lone 0x82 is a lead byte at the end of the text; it must be handled without a trail byte
  // to read and is no mask.
  const Case cases[] = {
      {kRa, true}, {kBe, false}, {kTame, false}, {"a" + kBe + "b", false}, {kTame + kRa, true},
      {"\x82", false}, {"", false}, {"abc", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SecureEdit::ContainsMask<char>(c.text), c.expected) << testing::PrintToString(c.text);
  }
  // UTF-16 has no trail bytes to confuse with the mask, so U+25CF counts wherever it stands, and
  // the halves of a surrogate pair never equal it.
  const std::u16string wideCases[] = {u"\u25CF", u"a\u25CFb"};
  for (const auto& text : wideCases) EXPECT_TRUE(SecureEdit::ContainsMask<char16_t>(text));
  EXPECT_FALSE(SecureEdit::ContainsMask<char16_t>(u"\U0001F600abc"));
}

// The same layout in UTF-16 units: a surrogate pair takes two masks and moves the caret by two.
struct WideCase {
  const char* label;
  std::u16string password;
  const char* window;
  std::u16string inserted;
  std::size_t caret;
  CMaskedEdit::Kind kind;
  std::u16string expected;
  std::size_t expectedCaret;
};

const std::u16string kSmile = u"\U0001F600";  // a surrogate pair

void PrintTo(const WideCase& c, std::ostream* os) { *os << c.label; }

class WideEditTest : public ::testing::TestWithParam<WideCase> {};

TEST_P(WideEditTest, SplicesTheChangeIntoThePassword) {
  const WideCase& c = GetParam();
  const std::u16string window = Shown<char16_t>(c.window, c.inserted);
  const CMaskedEdit edit = SecureEdit::FindEdit<char16_t>(window, c.caret, c.password);
  ASSERT_EQ(edit.kind, c.kind);
  if (c.kind != CMaskedEdit::Kind::Splice) return;
  std::u16string result;
  SecureEdit::ApplyEdit<std::u16string, char16_t>(c.password, window, edit, result);
  // Compared inside EXPECT_TRUE, a mismatch reports only false and not the two strings; the label
  // in the parameter tells which case failed.
  EXPECT_TRUE(result == c.expected);
  EXPECT_EQ(edit.Caret(), c.expectedCaret);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WideEditTest,
    ::testing::Values(
        WideCase{"InsertAtCaret", u"abc", "MxMM", u"", 2, CMaskedEdit::Kind::Splice, u"axbc", 2},
        WideCase{"TypeJapanese", u"a", "M_", u"\u3079", 2, CMaskedEdit::Kind::Splice, u"a\u3079", 2},
        WideCase{"PasteSurrogatePair", u"ab", "M_M", kSmile, 3, CMaskedEdit::Kind::Splice, u"a" + kSmile + u"b", 3},
        WideCase{"BackspaceInsidePairRemovesIt", u"a" + kSmile + u"c", "MMM", u"", 1, CMaskedEdit::Kind::Splice, u"ac",
                 1},
        WideCase{"BackspaceAfterPairRemovesIt", u"a" + kSmile, "MM", u"", 2, CMaskedEdit::Kind::Splice, u"a", 1},
        WideCase{"TypedMaskIsRefused", u"ab", "MM_", u"\u25CF", 3, CMaskedEdit::Kind::Refused, u"", 0},
        WideCase{"Unchanged", u"ab", "MM", u"", 1, CMaskedEdit::Kind::Unchanged, u"", 0}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace

namespace {

// Any window text, caret and password: a splice stays inside both strings and never keeps
// half of a character of the password.
template <class Char>
void CheckSpliceInvariants(const std::basic_string<Char>& text, std::size_t caret, const std::basic_string<Char>& password) {
  using View = std::basic_string_view<Char>;
  // The text and the password need not belong together here; the window may show more masks than
  // the password has units. Whatever FindEdit answers, a splice must satisfy the checks below.
  const CMaskedEdit edit = SecureEdit::FindEdit<Char>(View(text), caret, View(password));
  if (edit.kind != CMaskedEdit::Kind::Splice) return;
  // The order of these checks matters: the sizes are unsigned, so the subtractions and substr
  // calls further down are valid only once the ranges are known to be ordered and inside their
  // strings.
  ASSERT_LE(edit.insertBegin, edit.insertEnd);
  ASSERT_LE(edit.insertEnd, text.size());
  // The kept front and back may not overlap. When their sum is smaller than the password, the
  // units between them are the ones replaced.
  ASSERT_LE(edit.keepFront + edit.keepBack, password.size());
  // Rounding a position down to a character boundary leaves it alone only if it already is one, so
  // equality proves that the front ends between two characters.
  EXPECT_EQ(SecureEdit::BoundaryAtOrBefore<Char>(View(password), edit.keepFront), edit.keepFront);
  // This cannot wrap below zero, since keepBack was just shown to be no larger than the password.
  const std::size_t backStart = password.size() - edit.keepBack;
  EXPECT_EQ(SecureEdit::BoundaryAtOrBefore<Char>(View(password), backStart), backStart);
  EXPECT_FALSE(SecureEdit::ContainsMask<Char>(View(text).substr(edit.insertBegin, edit.insertEnd - edit.insertBegin)));
  std::basic_string<Char> result;
  SecureEdit::ApplyEdit<std::basic_string<Char>, Char>(View(password), View(text), edit, result);
  EXPECT_EQ(result.size(), edit.keepFront + (edit.insertEnd - edit.insertBegin) + edit.keepBack);
}

TEST(MaskedTextInvariantTest, RandomChangesKeepWholeCharacters) {
  // A small alphabet that makes masks, double-byte characters with the mask as trail byte,
  // lone lead bytes and plain text meet often.
  const char narrow[] = {'\xD7', '\xD7', 'a', '\x82', '\x88', '\xE0', '\x40'};
  // The mask is listed twice to come up more often. The surrogate halves are drawn one by one, so
  // both whole pairs and lone halves occur.
  const char16_t wide[] = {u'\u25CF', u'\u25CF', u'a', 0xD83D, 0xDE00, 0xDC00};
  // The fixed seed makes each run produce the same sequence, so a reported round number can be
  // reproduced.
  std::uint32_t state = 12345;
  auto next = [&state](std::uint32_t bound) {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods; the shift drops the lowest
    // eight before the remainder is taken.
    return (state >> 8) % bound;
  };
  for (int round = 0; round < 20000; ++round) {
    std::string text, password;
    std::u16string wideText, widePassword;
    // next(8) gives lengths from 0 to 7, so empty strings occur as well, while next(10) below
    // gives carets up to 9, beyond the end of even the longest text.
    for (std::uint32_t i = next(8); i > 0; --i) text.push_back(narrow[next(sizeof narrow)]);
    for (std::uint32_t i = next(8); i > 0; --i) password.push_back(narrow[next(sizeof narrow)]);
    for (std::uint32_t i = next(8); i > 0; --i) wideText.push_back(wide[next(6)]);
    for (std::uint32_t i = next(8); i > 0; --i) widePassword.push_back(wide[next(6)]);
    CheckSpliceInvariants<char>(text, next(10), password);
    CheckSpliceInvariants<char16_t>(wideText, next(10), widePassword);
    // A failed ASSERT in the helper leaves only the helper. The loop has to ask for the failure
    // itself, or thousands of later rounds would go on adding output.
    if (HasFailure()) {
      ADD_FAILURE() << "round " << round;
      return;
    }
  }
}

}  // namespace
