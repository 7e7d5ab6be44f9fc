// The masked edit as a real edit control under Wine (a display and code page 932), driven
// with the messages a user's typing produces.
#include "foundation/secureedit/secure_edit.h"
#include "framework/window.h"

#include <gtest/gtest.h>

#include <imm.h>

#include <string>

namespace {

// What differs between the multibyte and the UTF-16 build, for the typed tests.
template <class Char>
struct Build;

// Window, messages and text all go through the ANSI functions, so the bytes of code page 932 reach
// the control as sent, without a conversion to or from UTF-16.
template <>
struct Build<char> {
  using Edit = CSecureEdit;
  static HWND CreateEdit(HWND parent) {
    // Without ES_AUTOHSCROLL a single-line edit accepts only as much text as fits its width, and
    // the longer inputs would depend on the font.
    return CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 200, 24, parent, nullptr,
                           nullptr, nullptr);
  }
  static LRESULT Send(HWND w, UINT m, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageA(w, m, wp, lp); }
  // Within one process GetWindowText sends WM_GETTEXT, so the text is requested through the
  // subclassed window procedure. At most 255 characters are returned.
  static std::string Text(HWND w) {
    char text[256] = {};
    GetWindowTextA(w, text, sizeof text);
    return text;
  }
  // `n` counts bytes: a double-byte character of the password needs two masks.
  static std::string Masks(std::size_t n) { return std::string(n, '\xD7'); }
  static std::string Placeholder() { return std::string(16, '*'); }
};

template <>
struct Build<char16_t> {
  using Edit = CSecureEditW;
  static HWND CreateEdit(HWND parent) {
    return CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 200, 24, parent, nullptr,
                           nullptr, nullptr);
  }
  static LRESULT Send(HWND w, UINT m, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageW(w, m, wp, lp); }
  static std::u16string Text(HWND w) {
    wchar_t text[256] = {};
    GetWindowTextW(w, text, 256);
    // wchar_t has 16 bits on Windows, so the buffer already holds UTF-16 units.
    return std::u16string(reinterpret_cast<const char16_t*>(text));
  }
  static std::u16string Masks(std::size_t n) { return std::u16string(n, u'\u25CF'); }
  // Placeholder and mask are the same character in this build, so the window text alone cannot
  // tell a placeholder from a password of 16 units; IsPlaceholderMode can.
  static std::u16string Placeholder() { return std::u16string(16, u'\u25CF'); }
};

// The text is stored as CF_UNICODETEXT for both builds; when an ANSI edit asks for CF_TEXT, the
// system converts it. `owner` must be a real window, because after EmptyClipboard with a null
// owner SetClipboardData fails.
bool SetClipboardText(HWND owner, const std::u16string& text) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  // The clipboard wants a movable block, and the extra unit holds the terminator that ends the
  // text.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
  auto* p = static_cast<char16_t*>(GlobalLock(block));
  std::copy(text.begin(), text.end(), p);
  p[text.size()] = 0;
  GlobalUnlock(block);
  // Once this succeeds the block belongs to the system, so it is not freed here.
  const bool set = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
  CloseClipboard();
  return set;
}

// Returns an empty string both when the clipboard cannot be opened and when it holds no text. The
// handle stays the clipboard's property, so the text is copied before the clipboard is closed and
// the block is only unlocked.
std::u16string ClipboardText(HWND owner) {
  std::u16string text;
  if (!OpenClipboard(owner)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
    text = static_cast<const char16_t*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

template <class Char>
class SecureEditTest : public ::testing::Test {
 protected:
  using B = Build<Char>;

  // The parent is a window of the window base, as the product's dialogs are: it reflects the
  // edit's notifications back to it.
  void SetUp() override {
    const RECT rect{0, 0, 300, 100};
    ASSERT_TRUE(m_parentWindow.CreateEx(0, nullptr, "secure edit test", WS_OVERLAPPEDWINDOW, rect, nullptr, 0))
        << "no display?";
    m_parent = m_parentWindow.Handle();
    // The edit starts as a plain control and is taken over only in Attach, so a test can set
    // placeholder mode first.
    m_window = B::CreateEdit(m_parent);
    ASSERT_NE(m_window, nullptr);
  }
  void TearDown() override {
    // The window gets its own procedure back while it still exists; destroying the parent destroys
    // the edit along with it.
    m_edit.UnsubclassWindow();
    m_parentWindow.DestroyWindow();
  }

  void Attach() { ASSERT_TRUE(m_edit.SubclassWindow(m_window)); }
  // Sends one WM_CHAR per unit, so a double-byte character or a surrogate pair arrives in two
  // messages, as it does from a keyboard.
  void Type(const std::basic_string<Char>& units) {
    for (const Char c : units) {
      // The cast to unsigned keeps a byte such as 0xD7 from being sign-extended in WPARAM. The 1
      // is the repeat count.
      B::Send(m_window, WM_CHAR, static_cast<WPARAM>(static_cast<std::make_unsigned_t<Char>>(c)), 1);
    }
  }
  // A start of 0 with an end of -1 selects the whole text.
  void Select(int start, int end) { B::Send(m_window, EM_SETSEL, start, end); }
  void Backspace() { B::Send(m_window, WM_CHAR, VK_BACK, 1); }
  // The password comes back in UTF-16 from both builds, so the typed tests can share their
  // expected values.
  std::u16string Password() {
    Secure::STL::WString password;
    m_edit.GetPassword(password);
    return std::u16string(password.view());
  }
  // The positions are taken through the pointers because the return value of EM_GETSEL has only 16
  // bits for each.
  std::pair<DWORD, DWORD> Selection() {
    DWORD start = 0, end = 0;
    B::Send(m_window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  void ExpectShows(const std::u16string& password) {
    EXPECT_EQ(Password(), password);
    EXPECT_EQ(B::Text(m_window), B::Masks(password.size() == 0 ? 0 : m_edit.GetShownLength()));
  }
  static std::basic_string<Char> Ascii(const char* text) {
    std::basic_string<Char> units;
    for (const char* p = text; *p; ++p) units.push_back(static_cast<Char>(*p));
    return units;
  }

  // Declared before `m_edit` and therefore destroyed after it.
  Framework::CWindow m_parentWindow;
  HWND m_parent = nullptr;
  HWND m_window = nullptr;
  typename B::Edit m_edit;
};

using Builds = ::testing::Types<char, char16_t>;
class BuildNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, char> ? "Multibyte" : "Utf16";
  }
};
TYPED_TEST_SUITE(SecureEditTest, Builds, BuildNames);

TYPED_TEST(SecureEditTest, TypingIntoAnEmptyControlShowsOnlyMasks) {
  this->Attach();
  this->Type(this->Ascii("abc"));
  EXPECT_EQ(this->Password(), u"abc");
  EXPECT_EQ(this->m_edit.GetShownLength(), 3u);
  EXPECT_EQ(Build<TypeParam>::Text(this->m_window), Build<TypeParam>::Masks(3));
  // Writing the masks replaces the window text, so the caret must be put back behind the last
  // unit; left at 0, the next character would land in front.
  EXPECT_EQ(this->Selection(), (std::pair<DWORD, DWORD>{3, 3}));
}

TYPED_TEST(SecureEditTest, EditsLandAtTheCaret) {
  struct Case {
    const char* label;
    int selectionStart, selectionEnd;
    const char* typed;  // '\b' for backspace
    std::u16string expected;
    DWORD caret;
  };
  // The last case depends on the caret surviving each rewrite: the first y replaces b and gives
  // "ayc" with caret 2, the second must land there and give "ayyc" with caret 3.
  const Case cases[] = {
      {"insert between first and second", 1, 1, "x", u"axbc", 2},
      {"backspace at the end", 3, 3, "\b", u"ab", 2},
      {"backspace in the middle", 2, 2, "\b", u"ac", 1},
      {"select all and type", 0, -1, "z", u"z", 1},
      {"replace a selection", 1, 2, "yy", u"ayyc", 3},
  };
  this->Attach();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // One control serves all the cases, so each starts again from the same password.
    this->m_edit.SetPasswordText(this->Ascii("abc"), 3, 3);
    this->Select(c.selectionStart, c.selectionEnd);
    for (const char* p = c.typed; *p; ++p) {
      if (*p == '\b') {
        this->Backspace();
      } else {
        this->Type(this->Ascii(std::string(1, *p).c_str()));
      }
    }
    EXPECT_EQ(this->Password(), c.expected);
    EXPECT_EQ(Build<TypeParam>::Text(this->m_window), Build<TypeParam>::Masks(c.expected.size()));
    EXPECT_EQ(this->Selection().first, c.caret);
  }
}

TYPED_TEST(SecureEditTest, DeleteKeyRemovesTheUnitAfterTheCaret) {
  this->Attach();
  this->m_edit.SetPasswordText(this->Ascii("abc"), 0, 0);
  // The Delete key is handled in WM_KEYDOWN and yields no WM_CHAR, so this takes a different path
  // from Backspace.
  Build<TypeParam>::Send(this->m_window, WM_KEYDOWN, VK_DELETE, 1);
  EXPECT_EQ(this->Password(), u"bc");
}

TYPED_TEST(SecureEditTest, PastingInsertsAtTheCaret) {
  this->Attach();
  this->m_edit.SetPasswordText(this->Ascii("abcd"), 2, 2);
  ASSERT_TRUE(SetClipboardText(this->m_parent, u"xy"));
  Build<TypeParam>::Send(this->m_window, WM_PASTE);
  EXPECT_EQ(this->Password(), u"abxycd");
  EXPECT_EQ(Build<TypeParam>::Text(this->m_window), Build<TypeParam>::Masks(6));
  // The caret was at 2 and two units came in, so it has to stand at 4, behind the pasted text.
  EXPECT_EQ(this->Selection().first, 4u);
}

TYPED_TEST(SecureEditTest, PlaceholderIsReplacedWholeByTheFirstChange) {
  this->m_edit.SetPlaceholderMode(true);
  this->Attach();
  EXPECT_EQ(Build<TypeParam>::Text(this->m_window), Build<TypeParam>::Placeholder());

  // A click selects everything; a key that changes nothing keeps it so.
  Build<TypeParam>::Send(this->m_window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(this->Selection(), (std::pair<DWORD, DWORD>{0, 16}));
  // An edit control would normally collapse the selection on this key. It must cover all 16
  // characters again, or the next character would be inserted among the placeholders instead of
  // replacing them.
  Build<TypeParam>::Send(this->m_window, WM_KEYDOWN, VK_LEFT, 1);
  EXPECT_TRUE(this->m_edit.IsPlaceholderMode());
  EXPECT_EQ(Build<TypeParam>::Text(this->m_window), Build<TypeParam>::Placeholder());
  EXPECT_EQ(this->Selection(), (std::pair<DWORD, DWORD>{0, 16}));

  this->Type(this->Ascii("q"));
  EXPECT_FALSE(this->m_edit.IsPlaceholderMode());
  EXPECT_EQ(this->Password(), u"q");
  EXPECT_EQ(Build<TypeParam>::Text(this->m_window), Build<TypeParam>::Masks(1));
  // A second character shows that the replacement happens once: it is appended behind q instead of
  // replacing it.
  this->Type(this->Ascii("r"));
  EXPECT_EQ(this->Password(), u"qr");
}

TYPED_TEST(SecureEditTest, CtrlVInPlaceholderModeStoresThePastedTextNotItsMasks) {
  // The edit control sends itself WM_PASTE from inside WM_CHAR: the outer message must not
  // take the masks that the nested one left in the window for the password.
  ASSERT_TRUE(SetClipboardText(this->m_parent, u"xyz"));
  this->m_edit.SetPlaceholderMode(true);
  this->Attach();
  this->m_edit.OnEnSetFocus();  // what the focus does: the placeholder is selected
  // 0x16 is the character that Ctrl+V produces.
  Build<TypeParam>::Send(this->m_window, WM_CHAR, 0x16, 1);
  EXPECT_FALSE(this->m_edit.IsPlaceholderMode());
  EXPECT_EQ(this->Password(), u"xyz");
  EXPECT_EQ(Build<TypeParam>::Text(this->m_window), Build<TypeParam>::Masks(3));
}

// Undo can arrive as WM_UNDO, as EM_UNDO or as a typed control character. The password is checked
// after each one, so that a later undo cannot cover up the effect of an earlier one.
TYPED_TEST(SecureEditTest, UndoIsSwallowedInEveryForm) {
  this->Attach();
  this->Type(this->Ascii("ab"));
  EXPECT_EQ(Build<TypeParam>::Send(this->m_window, EM_CANUNDO), 0);
  Build<TypeParam>::Send(this->m_window, WM_UNDO);
  EXPECT_EQ(this->Password(), u"ab");
  Build<TypeParam>::Send(this->m_window, EM_UNDO);
  EXPECT_EQ(this->Password(), u"ab");
  Build<TypeParam>::Send(this->m_window, WM_CHAR, 0x1A, 1);  // Ctrl+Z
  EXPECT_EQ(this->Password(), u"ab");
  EXPECT_EQ(Build<TypeParam>::Text(this->m_window), Build<TypeParam>::Masks(2));
}

TYPED_TEST(SecureEditTest, CutClearsWithoutTouchingTheClipboard) {
  this->Attach();
  this->m_edit.SetPasswordText(this->Ascii("abc"), 0, 0);
  ASSERT_TRUE(SetClipboardText(this->m_parent, u"keep"));
  // Both forms of cut must remove the two selected units and leave "keep" on the clipboard; the
  // edit control's own cut would have put the selected masks there.
  for (const UINT cut : {static_cast<UINT>(WM_CUT), static_cast<UINT>(WM_CHAR)}) {
    this->m_edit.SetPasswordText(this->Ascii("abc"), 0, 2);
    if (cut == WM_CUT) {
      Build<TypeParam>::Send(this->m_window, WM_CUT);
    } else {
      Build<TypeParam>::Send(this->m_window, WM_CHAR, 0x18, 1);  // Ctrl+X
    }
    EXPECT_EQ(this->Password(), u"c");
    EXPECT_EQ(ClipboardText(this->m_parent), u"keep");
  }
}

TYPED_TEST(SecureEditTest, InputMethodIsOffForTheControl) {
  this->Attach();
  // ImmGetContext answers null for a window that has no input context associated with it.
  const HIMC context = ImmGetContext(this->m_window);
  EXPECT_EQ(context, nullptr);
  // Reached only when the expectation above has failed; a context that was obtained has to be
  // released again.
  if (context != nullptr) ImmReleaseContext(this->m_window, context);
}

TYPED_TEST(SecureEditTest, PastedMaskIsRefusedAndThePasswordKept) {
  this->Attach();
  this->m_edit.SetPasswordText(this->Ascii("ab"), 1, 1);
  // U+FF97 is the half-width kana that code page 932 stores as the single byte 0xD7, so it turns
  // into the mask when an ANSI edit pastes it.
  const std::u16string mask = std::is_same_v<TypeParam, char> ? u"\uFF97" : u"\u25CF";
  ASSERT_TRUE(SetClipboardText(this->m_parent, u"x" + mask + u"y"));
  Build<TypeParam>::Send(this->m_window, WM_PASTE);
  // The paste is refused as a whole: neither x nor y gets into the password, though both would be
  // acceptable alone.
  EXPECT_EQ(this->Password(), u"ab");
  EXPECT_EQ(Build<TypeParam>::Text(this->m_window), Build<TypeParam>::Masks(2));
}

using MultibyteEditTest = SecureEditTest<char>;

TEST(SecureEditParentTest, WorksUnderAParentThatDoesNotReflect) {
  // A STATIC window does not send the edit's notifications back to it, so the control has to
  // notice typing and pasting by itself.
  const HWND parent = CreateWindowExA(0, "STATIC", "plain parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 100, nullptr,
                                      nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  const HWND window = Build<char>::CreateEdit(parent);
  CSecureEdit edit;
  ASSERT_TRUE(edit.SubclassWindow(window));
  for (const char c : std::string("abc")) SendMessageA(window, WM_CHAR, static_cast<unsigned char>(c), 1);
  SendMessageA(window, EM_SETSEL, 1, 1);
  ASSERT_TRUE(SetClipboardText(parent, u"xy"));
  SendMessageA(window, WM_PASTE, 0, 0);
  Secure::STL::WString password;
  edit.GetPassword(password);
  EXPECT_EQ(std::u16string(password.view()), u"axybc");
  EXPECT_EQ(Build<char>::Text(window), Build<char>::Masks(5));
  // `edit` is a local object that outlives the window, so it lets go of it before the parent is
  // destroyed together with its child.
  edit.UnsubclassWindow();
  DestroyWindow(parent);
}

TEST_F(MultibyteEditTest, DoubleByteCharacterIsOneCharacterOfTwoMasks) {
  Attach();
  // べ (0x82 0xD7) comes as two WM_CHAR; its trail byte is the mask byte.
  Type("a");
  SendMessageA(m_window, WM_CHAR, 0x82, 1);
  SendMessageA(m_window, WM_CHAR, 0xD7, 1);
  Type("c");
  EXPECT_EQ(Password(), u"a\u3079c");
  // The units are 0x61, 0x82, 0xD7 and 0x63: four masks for a password of three characters.
  EXPECT_EQ(m_edit.GetShownLength(), 4u);
  EXPECT_EQ(Build<char>::Text(m_window), Build<char>::Masks(4));

  // Backspace with the caret between the character's two masks removes the whole character.
  Select(2, 2);
  Backspace();
  EXPECT_EQ(Password(), u"ac");
  EXPECT_EQ(Build<char>::Text(m_window), Build<char>::Masks(2));
}

TEST_F(MultibyteEditTest, DoubleByteCharacterArrivesInEveryFormOfWmChar) {
  Attach();
  SendMessageA(m_window, WM_CHAR, 0x88, 1);  // 為 as lead and trail byte
  SendMessageA(m_window, WM_CHAR, 0xD7, 1);
  SendMessageA(m_window, WM_CHAR, 0x82D7, 1);  // べ with the lead byte in the high byte
  // The window is an ANSI one, so the system converts this character to code page 932 before the
  // control sees it.
  SendMessageW(m_window, WM_CHAR, 0x3079, 1);  // べ from a UTF-16 sender
  EXPECT_EQ(Password(), u"為べべ");
  // Three characters of two bytes each, whichever way they arrived.
  EXPECT_EQ(m_edit.GetShownLength(), 6u);
  EXPECT_EQ(Build<char>::Text(m_window), Build<char>::Masks(6));
}

TEST_F(MultibyteEditTest, TypedMaskByteIsRefused) {
  Attach();
  Type("ab");
  SendMessageA(m_window, WM_CHAR, 0xD7, 1);  // ﾗ alone
  EXPECT_EQ(Password(), u"ab");
  EXPECT_EQ(Build<char>::Text(m_window), Build<char>::Masks(2));
  // With everything selected, a mask that got as far as the edit control would replace the whole
  // text. It must be refused before that, or the password would be lost.
  Select(0, -1);
  SendMessageA(m_window, WM_CHAR, 0xD7, 1);
  EXPECT_EQ(Password(), u"ab");
}

using WideEditTest = SecureEditTest<char16_t>;

TEST_F(WideEditTest, SurrogatePairIsOneCharacterOfTwoMasks) {
  Attach();
  // The emoji is sent as 0xD83D and 0xDE00 in separate messages, so the password holds half a pair
  // until the second one arrives.
  Type(u"a\U0001F600");
  EXPECT_EQ(Password(), u"a\U0001F600");
  EXPECT_EQ(m_edit.GetShownLength(), 3u);
  // The caret stands between the two halves; Backspace has to take both, since a lone surrogate is
  // no character.
  Select(2, 2);
  Backspace();
  EXPECT_EQ(Password(), u"a");
  EXPECT_EQ(Build<char16_t>::Text(m_window), Build<char16_t>::Masks(1));
}

TEST_F(WideEditTest, TypedMaskIsRefused) {
  Attach();
  // The mask is typed last, so the two characters before it must survive the refusal along with
  // their masks.
  Type(u"ab\u25CF");
  EXPECT_EQ(Password(), u"ab");
  EXPECT_EQ(Build<char16_t>::Text(m_window), Build<char16_t>::Masks(2));
}

}  // namespace
