#include "foundation/ui/dialog_template_font.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

#include "foundation/ui/tests/dialog_templates.inc"

using UI::CDialogFont;

TEST(DialogTemplateFont, ReadsTheFontOfBothLayouts) {
  struct Case {
    const char* what;
    const std::vector<std::uint8_t>& bytes;
    bool has;
    std::u16string face;
    std::uint16_t points;
  };
  for (const Case& c : {
           Case{"extended", kExtendedShellDlg8, true, u"MS Shell Dlg", 8},
           Case{"classic, with a menu ordinal and a class name", kClassicSansSerif8, true, u"MS Sans Serif", 8},
           Case{"shell font, no items", kExtendedShellFontNoItems, true, u"A", 10},
           Case{"extended without DS_SETFONT", kExtendedWithoutFont, false, u"", 0},
           Case{"classic without DS_SETFONT", kClassicWithoutFont, false, u"", 0},
       }) {
    CDialogFont font;
    EXPECT_EQ(UI::ReadDialogTemplateFont(c.bytes, font), c.has) << c.what;
    if (!c.has) continue;
    EXPECT_EQ(font.face, c.face) << c.what;
    EXPECT_EQ(font.pointSize, c.points) << c.what;
  }
}

TEST(DialogTemplateFont, ReplacingGivesTheTemplateBuiltWithTheOtherFont) {
  struct Case {
    const char* what;
    const std::vector<std::uint8_t>& from;
    const std::vector<std::uint8_t>& expected;
  };
  const CDialogFont uiGothic{u"MS UI Gothic", 9};
  for (const Case& c : {
           Case{"extended: weight, italic, charset and items kept", kExtendedShellDlg8, kExtendedUiGothic9},
           Case{"classic", kClassicSansSerif8, kClassicUiGothic9},
           Case{"shell font without items", kExtendedShellFontNoItems, kExtendedShellFontNoItemsUiGothic9},
       }) {
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(UI::ReplaceDialogTemplateFont(c.from, uiGothic, out)) << c.what;
    EXPECT_EQ(out, c.expected) << c.what;
    CDialogFont back;
    ASSERT_TRUE(UI::ReadDialogTemplateFont(out, back)) << c.what;
    EXPECT_EQ(back.face, uiGothic.face) << c.what;
  }
}

TEST(DialogTemplateFont, NoFontNoReplacement) {
  std::vector<std::uint8_t> out{1, 2, 3};
  EXPECT_FALSE(UI::ReplaceDialogTemplateFont(kExtendedWithoutFont, {u"MS UI Gothic", 9}, out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(UI::ReplaceDialogTemplateFont(kExtendedShellDlg8, {std::u16string(u"MS\0UI", 5), 9}, out))
      << "a face with a NUL in it would end early";
  EXPECT_TRUE(out.empty());
}

TEST(DialogTemplateFont, ATemplateCutShortOfItsFontFails) {
  for (std::size_t length = 0; length < kExtendedShellDlg8FontEnd; ++length) {
    const std::vector<std::uint8_t> cut(kExtendedShellDlg8.begin(), kExtendedShellDlg8.begin() + static_cast<std::ptrdiff_t>(length));
    CDialogFont font;
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(UI::ReadDialogTemplateFont(cut, font)) << length;
    EXPECT_FALSE(UI::ReplaceDialogTemplateFont(cut, {u"X", 9}, out)) << length;
  }
  // With the whole font but only part of the items, the font is still there to read.
  const std::vector<std::uint8_t> fontOnly(kExtendedShellDlg8.begin(),
                                           kExtendedShellDlg8.begin() + static_cast<std::ptrdiff_t>(kExtendedShellDlg8FontEnd));
  CDialogFont font;
  EXPECT_TRUE(UI::ReadDialogTemplateFont(fontOnly, font));
  EXPECT_EQ(font.face, u"MS Shell Dlg");
}

}  // namespace
