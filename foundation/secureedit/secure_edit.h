// The masked password edit: an edit control whose window text never holds the password. It
// shows one mask character per unit of the password, which itself lives only in the control's
// encrypted password buffer. After each change of the text the characters that are not masks
// are spliced into the password and masks are shown again.
//
// CSecureEdit is the multibyte build (code page 932, mask byte 0xD7, placeholder '*'), for
// controls with an ANSI window procedure; CSecureEditW the UTF-16 build (mask and placeholder
// U+25CF) that the session agent uses. The control takes over an existing edit window, as a
// dialog's controls are (SubclassWindow, SubclassDlgItem of the window base).
#pragma once

#include "foundation/secure/password_buffer.h"
#include "foundation/secure/wiping_containers.h"
#include "framework/window.h"

#include <windows.h>

#include <cstddef>
#include <string_view>
#include <type_traits>

namespace SecureEdit {

template <class Char>
class CSecureEditT : public Framework::CWindow {
 public:
  // Text of the build, in a wiping string.
  using Text = std::conditional_t<std::is_same_v<Char, char>, Secure::STL::String, Secure::STL::WString>;
  using View = std::basic_string_view<Char>;

  static constexpr std::size_t kPlaceholderLength = 16;

  CSecureEditT();
  // Gives the window its procedure and input method back when it still exists.
  ~CSecureEditT() override;

  // While the control owns the window the input method is off for it, as for a password
  // edit, so that no composition window ever shows the password.
  HWND UnsubclassWindow() noexcept;

  // Placeholder mode says that a password is already stored: the window shows 16 placeholder
  // characters, which the first edit replaces as a whole. Set it before taking over the window,
  // or afterwards to show the placeholder at once.
  void SetPlaceholderMode(bool on);
  bool IsPlaceholderMode() const { return m_placeholder != 0; }

  // Stores `text` as the password and shows its masks with the given selection. Nothing for a
  // null text.
  void SetPasswordText(const Char* text, int selectionStart, int selectionEnd);
  void SetPasswordText(View text, int selectionStart, int selectionEnd);
  // The same with a string resource of `module`.
  void SetPasswordText(UINT stringId, HINSTANCE module, int selectionStart, int selectionEnd);

  // The owner reads the password here; the window text is never the password.
  const Secure::CPasswordBuffer& GetPasswordBuffer() const { return m_password; }
  void GetPassword(Secure::STL::WString& out) const { m_password.Get(out); }
  // Number of masks shown: the password's length in units of the build.
  std::size_t GetShownLength() const { return m_shownLength; }

  // The control's handling of its own EN_UPDATE and EN_SETFOCUS, which a parent built on the
  // window base reflects to it. The control also runs them itself after every message that
  // can change its text or give it the focus, so under a parent that does not reflect nothing
  // is lost; running them twice changes nothing.
  void OnEnUpdate();
  void OnEnSetFocus();

 protected:
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // In placeholder mode the window text becomes the placeholder; the input method goes off.
  void PreSubclassWindow() override;

 private:
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam, bool& handedOn);
  // Default processing of one input message, replacing the placeholder when it changed the text.
  LRESULT ForwardInput(UINT message, WPARAM wParam, LPARAM lParam);
  // ForwardInput, then the check of the new text.
  LRESULT Input(UINT message, WPARAM wParam, LPARAM lParam);
  // A mask character typed or pasted: a beep, and the message goes no further.
  LRESULT Refuse();
  // A typed character that would be a mask: refused.
  bool IsRefusedChar(WPARAM unit) const;
  // Multibyte build: true when `unit` completes a double-byte character, given in `pair`.
  bool TakeDoubleByte(WPARAM unit, char* pair);
  bool ClipboardHoldsMask() const;
  void SelectAllAndScroll();
  void ShowText(View text);
  void ReadWindowText(Text& out) const;
  // The stored password as units of the build.
  void ReadStoredPassword(Text& out) const;

  HIMC m_previousInputContext = nullptr;
  int m_placeholder = 0;
  Text m_placeholderText;
  Secure::CPasswordBuffer m_password;
  std::size_t m_shownLength = 0;
  // Set while the control writes its own masks, whose change must not be read back as input.
  bool m_settingText = false;
  // Multibyte build: the lead byte of a double-byte character whose trail byte is to come.
  char m_leadByte = 0;
};

}  // namespace SecureEdit

using CSecureEdit = SecureEdit::CSecureEditT<char>;
using CSecureEditW = SecureEdit::CSecureEditT<char16_t>;
