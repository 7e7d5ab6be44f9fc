#include "foundation/secureedit/secure_edit.h"

#include "foundation/secure/wipe.h"
#include "foundation/secureedit/masked_text.h"

#include <imm.h>

namespace SecureEdit {
namespace {

constexpr bool IsWide(char) { return false; }
constexpr bool IsWide(char16_t) { return true; }

// The code point of the mask, as WM_UNICHAR carries it: ﾗ is U+FF97 in code page 932.
template <class Char>
constexpr UINT MaskCodePoint() {
  return std::is_same_v<Char, char> ? 0xFF97u : 0x25CFu;
}

constexpr WPARAM kCtrlZ = 0x1A;

// Converts code page 932 text to UTF-16 (the thread's ANSI code page, as the A calls would).
void ToWide(std::string_view text, Secure::STL::WString& out) {
  out.clear();
  if (text.empty()) return;
  const int n = MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return;
  out.resize(static_cast<std::size_t>(n));
  MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), static_cast<int>(text.size()), reinterpret_cast<LPWSTR>(out.data()),
                      n);
}

void ToMultiByte(std::u16string_view text, Secure::STL::String& out) {
  out.clear();
  if (text.empty()) return;
  const auto* wide = reinterpret_cast<LPCWSTR>(text.data());
  const int n = WideCharToMultiByte(CP_THREAD_ACP, WC_NO_BEST_FIT_CHARS, wide, static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
  if (n <= 0) return;
  out.resize(static_cast<std::size_t>(n));
  WideCharToMultiByte(CP_THREAD_ACP, WC_NO_BEST_FIT_CHARS, wide, static_cast<int>(text.size()), out.data(), n, nullptr,
                      nullptr);
}

}  // namespace

template <class Char>
CSecureEditT<Char>::CSecureEditT() {
  if (IsWide(Char())) m_charSet = Framework::CharSet::Wide;
  m_placeholderText.assign(kPlaceholderLength, CMaskTraits<Char>::kPlaceholder);
}

template <class Char>
CSecureEditT<Char>::~CSecureEditT() {
  UnsubclassWindow();
}

template <class Char>
void CSecureEditT<Char>::PreSubclassWindow() {
  m_previousInputContext = ImmAssociateContext(Handle(), nullptr);
  if (m_placeholder) ShowText(m_placeholderText);
}

template <class Char>
HWND CSecureEditT<Char>::UnsubclassWindow() noexcept {
  const HWND window = Handle();
  if (window == nullptr) return nullptr;
  ImmAssociateContext(window, m_previousInputContext);
  m_previousInputContext = nullptr;
  return CWindow::UnsubclassWindow();
}

template <class Char>
void CSecureEditT<Char>::SetPlaceholderMode(bool on) {
  m_placeholder = on ? 1 : 0;
  if (on && Handle() != nullptr) ShowText(m_placeholderText);
}

template <class Char>
bool CSecureEditT<Char>::OnChildNotify(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  if (message != WM_COMMAND) return false;
  switch (HIWORD(wParam)) {
    case EN_UPDATE:
      OnEnUpdate();
      result = 0;
      return true;
    case EN_SETFOCUS:
      OnEnSetFocus();
      result = 0;
      return true;
    default:
      return false;
  }
}

template <class Char>
LRESULT CSecureEditT<Char>::Input(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = ForwardInput(message, wParam, lParam);
  OnEnUpdate();
  return result;
}

template <class Char>
bool CSecureEditT<Char>::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Every message is answered here: once a message has been handed on, a failure must not
  // let the window base hand it on again. An input lost is safer than an input done twice.
  bool handedOn = false;
  try {
    result = Dispatch(message, wParam, lParam, handedOn);
  } catch (...) {
    result = handedOn ? 0 : DefaultProc(message, wParam, lParam);
  }
  return true;
}

template <class Char>
LRESULT CSecureEditT<Char>::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, bool& handedOn) {
  switch (message) {
    case WM_CHAR:
      if constexpr (std::is_same_v<Char, char>) {
        char pair[3] = {};
        if (TakeDoubleByte(wParam, pair)) {
          handedOn = true;
          return Input(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(pair));
        }
        if (m_leadByte != 0) return 0;  // waiting for the trail byte
      }
      if (IsRefusedChar(wParam)) return Refuse();
      if (wParam == kCtrlZ) return 0;  // undo, in the form of a key
      handedOn = true;
      return Input(message, wParam, lParam);
    case WM_IME_CHAR:
      if (IsRefusedChar(wParam)) return Refuse();
      handedOn = true;
      return Input(message, wParam, lParam);
    case WM_UNICHAR:
      if (wParam != UNICODE_NOCHAR && static_cast<UINT>(wParam) == MaskCodePoint<Char>()) return Refuse();
      handedOn = true;
      return Input(message, wParam, lParam);
    case WM_KEYDOWN:
      // Shift+Insert pastes without a WM_PASTE.
      if (wParam == VK_INSERT && (GetKeyState(VK_SHIFT) & 0x8000) && !(GetKeyState(VK_CONTROL) & 0x8000) &&
          ClipboardHoldsMask()) {
        return Refuse();
      }
      handedOn = true;
      return Input(message, wParam, lParam);
    case WM_KEYUP:
    case WM_DEADCHAR:
    case WM_CLEAR:
      handedOn = true;
      return Input(message, wParam, lParam);
    case WM_PASTE:
      if (ClipboardHoldsMask()) return Refuse();
      handedOn = true;
      return Input(message, wParam, lParam);
    case WM_CUT:
      // The masks are no use on the clipboard: a cut only clears the selection.
      handedOn = true;
      return Input(WM_CLEAR, 0, 0);
    case WM_UNDO:
    case EM_UNDO:
    case EM_CANUNDO:
      // The undo buffer would hold an earlier window text; undo is never offered.
      return FALSE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: {
      handedOn = true;
      const LRESULT result = DefaultProc(message, wParam, lParam);
      if (m_placeholder) SelectAllAndScroll();
      return result;
    }
    case WM_SETFOCUS: {
      handedOn = true;
      const LRESULT result = DefaultProc(message, wParam, lParam);
      OnEnSetFocus();
      return result;
    }
    case WM_CONTEXTMENU:
    case WM_SYSCHAR:
    case WM_SYSKEYDOWN:
    case WM_SETTEXT:
    case EM_REPLACESEL: {
      // Ways into the text that bypass the messages above (the context menu's commands
      // among them): the masks are checked afterwards all the same.
      handedOn = true;
      const LRESULT result = DefaultProc(message, wParam, lParam);
      OnEnUpdate();
      return result;
    }
    default:
      handedOn = true;
      return DefaultProc(message, wParam, lParam);
  }
}

template <class Char>
LRESULT CSecureEditT<Char>::Refuse() {
  MessageBeep(MB_OK);
  return 0;
}

template <class Char>
bool CSecureEditT<Char>::TakeDoubleByte(WPARAM unit, char* pair) {
  // A double-byte character comes as two WM_CHAR, lead byte first, or as one with the lead
  // byte in the high byte. It is handed to the edit as one character: its trail byte may be
  // the mask byte (べ, 為), and a lone lead byte would not survive the edit control.
  using Traits = CMaskTraits<char>;
  if (unit > 0xFF) {
    m_leadByte = 0;
    pair[0] = static_cast<char>((unit >> 8) & 0xFF);
    pair[1] = static_cast<char>(unit & 0xFF);
    return Traits::IsLeadUnit(pair[0]) && Traits::IsTrailUnit(pair[1]);
  }
  const char byte = static_cast<char>(unit);
  if (m_leadByte != 0) {
    const char lead = m_leadByte;
    m_leadByte = 0;
    if (Traits::IsTrailUnit(byte)) {
      pair[0] = lead;
      pair[1] = byte;
      return true;
    }
    // Not a trail byte: the lead byte alone is dropped and this one counts by itself.
  }
  if (Traits::IsLeadUnit(byte)) m_leadByte = byte;
  return false;
}

template <class Char>
bool CSecureEditT<Char>::IsRefusedChar(WPARAM unit) const {
  // The whole parameter: a double-byte character with the mask byte as its trail byte is not
  // the mask.
  return unit == static_cast<WPARAM>(static_cast<std::make_unsigned_t<Char>>(CMaskTraits<Char>::kMask));
}

template <class Char>
bool CSecureEditT<Char>::ClipboardHoldsMask() const {
  const UINT format = IsWide(Char()) ? CF_UNICODETEXT : CF_TEXT;
  if (!IsClipboardFormatAvailable(format) || !OpenClipboard(Handle())) return false;
  bool holdsMask = false;
  if (HANDLE data = GetClipboardData(format); data != nullptr) {
    if (const auto* text = static_cast<const Char*>(GlobalLock(data)); text != nullptr) {
      holdsMask = ContainsMask<Char>(View(text));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return holdsMask;
}

template <class Char>
LRESULT CSecureEditT<Char>::ForwardInput(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_placeholder) return DefaultProc(message, wParam, lParam);
  Text before;
  ReadWindowText(before);
  const LRESULT result = DefaultProc(message, wParam, lParam);
  // The edit control turns Ctrl+V into a WM_PASTE to itself inside WM_CHAR: when that nested
  // message already replaced the placeholder, the window now shows masks, not input.
  if (!m_placeholder) return result;
  Text after;
  ReadWindowText(after);
  if (after.view() == before.view()) {
    SelectAllAndScroll();
    return result;
  }
  if (ContainsMask<Char>(after.view())) {
    ShowText(m_placeholderText);
    SelectAllAndScroll();
    MessageBeep(MB_OK);
    return result;
  }
  SelectAllAndScroll();
  m_placeholder = 0;
  SetPasswordText(View(), 0, 0);
  const int length = static_cast<int>(after.size());
  SetPasswordText(after.view(), length, length);
  return result;
}

template <class Char>
void CSecureEditT<Char>::OnEnUpdate() {
  if (m_placeholder || m_settingText || Handle() == nullptr) return;
  Text text;
  ReadWindowText(text);
  DWORD selectionStart = 0;
  DWORD selectionEnd = 0;
  ::SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart), reinterpret_cast<LPARAM>(&selectionEnd));
  Text password;
  ReadStoredPassword(password);
  // A password that cannot be read back counts as empty.
  if (password.size() != m_shownLength) password.clear();

  const CMaskedEdit edit = FindEdit<Char>(text.view(), selectionStart, password.view());
  switch (edit.kind) {
    case CMaskedEdit::Kind::Unchanged:
      return;
    case CMaskedEdit::Kind::Refused: {
      MessageBeep(MB_OK);
      const int caret = static_cast<int>(selectionStart < password.size() ? selectionStart : password.size());
      SetPasswordText(password.view(), caret, caret);
      return;
    }
    case CMaskedEdit::Kind::Splice: {
      Text updated;
      ApplyEdit<Text, Char>(password.view(), text.view(), edit, updated);
      const int caret = static_cast<int>(edit.Caret());
      SetPasswordText(updated.view(), caret, caret);
      return;
    }
  }
}

template <class Char>
void CSecureEditT<Char>::OnEnSetFocus() {
  if (m_placeholder) SelectAllAndScroll();
}

template <class Char>
void CSecureEditT<Char>::SetPasswordText(const Char* text, int selectionStart, int selectionEnd) {
  if (text == nullptr) return;
  SetPasswordText(View(text), selectionStart, selectionEnd);
}

template <class Char>
void CSecureEditT<Char>::SetPasswordText(View text, int selectionStart, int selectionEnd) {
  if constexpr (std::is_same_v<Char, char>) {
    Secure::STL::WString wide;
    ToWide(text, wide);
    m_password.Set(wide.view());
  } else {
    m_password.Set(text);
  }
  m_shownLength = text.size();
  if (Handle() == nullptr) return;
  Text masks(m_shownLength, CMaskTraits<Char>::kMask);
  ShowText(masks.view());
  ::SendMessageA(Handle(), EM_SETSEL, static_cast<WPARAM>(selectionStart), static_cast<LPARAM>(selectionEnd));
  ::SendMessageA(Handle(), EM_SCROLLCARET, 0, 0);
}

template <class Char>
void CSecureEditT<Char>::SetPasswordText(UINT stringId, HINSTANCE module, int selectionStart, int selectionEnd) {
  Text text;
  text.resize(1024);
  int n;
  if constexpr (std::is_same_v<Char, char>) {
    n = LoadStringA(module, stringId, text.data(), static_cast<int>(text.size()));
  } else {
    n = LoadStringW(module, stringId, reinterpret_cast<LPWSTR>(text.data()), static_cast<int>(text.size()));
  }
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  SetPasswordText(text.view(), selectionStart, selectionEnd);
}

template <class Char>
void CSecureEditT<Char>::ShowText(View text) {
  if (Handle() == nullptr) return;
  const bool wasSetting = m_settingText;
  m_settingText = true;
  Text terminated(text);
  if constexpr (std::is_same_v<Char, char>) {
    SetWindowTextA(Handle(), terminated.data());
  } else {
    SetWindowTextW(Handle(), reinterpret_cast<LPCWSTR>(terminated.data()));
  }
  // An undo would bring back the text from before, with whatever was typed in it.
  ::SendMessageA(Handle(), EM_EMPTYUNDOBUFFER, 0, 0);
  m_settingText = wasSetting;
}

template <class Char>
void CSecureEditT<Char>::SelectAllAndScroll() {
  if (Handle() == nullptr) return;
  ::SendMessageA(Handle(), EM_SETSEL, 0, -1);
  ::SendMessageA(Handle(), EM_SCROLLCARET, 0, 0);
}

template <class Char>
void CSecureEditT<Char>::ReadWindowText(Text& out) const {
  out.clear();
  if (Handle() == nullptr) return;
  const int length = IsWide(Char()) ? GetWindowTextLengthW(Handle()) : GetWindowTextLengthA(Handle());
  if (length <= 0) return;
  out.resize(static_cast<std::size_t>(length) + 1);
  int n;
  if constexpr (std::is_same_v<Char, char>) {
    n = GetWindowTextA(Handle(), out.data(), length + 1);
  } else {
    n = GetWindowTextW(Handle(), reinterpret_cast<LPWSTR>(out.data()), length + 1);
  }
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
}

template <class Char>
void CSecureEditT<Char>::ReadStoredPassword(Text& out) const {
  if constexpr (std::is_same_v<Char, char>) {
    Secure::STL::WString wide;
    m_password.Get(wide);
    ToMultiByte(wide.view(), out);
  } else {
    m_password.Get(out);
  }
}

template class CSecureEditT<char>;
template class CSecureEditT<char16_t>;

}  // namespace SecureEdit
