// The password dialog: it offers the accounts of one password request and takes the typed
// password into a masked edit. One class template serves both sides of the sign-in: the
// credential provider builds it multibyte (code page 932, CSecureEdit) on the logon desktop,
// the session agent UTF-16 (CSecureEditW) on the user's desktop, each from its own copy of the
// one layout (password_dialog_ids.h, input_password_layout.rcinc) and the three prompts.
//
// Neither build needs COM: the class rests on the dialog base, the masked edit and the
// protocol's value classes only.
#pragma once

#include <windows.h>

#include <string>
#include <type_traits>

#include "foundation/secureedit/secure_edit.h"
#include "framework/dialog.h"
#include "productdata/protocol/input_password_param.h"
#include "productdata/protocol/input_password_value.h"

namespace CredentialProvider {

template <class Char>
class CInputPasswordDlgT : public Framework::CDialog {
  static_assert(std::is_same_v<Char, char> || std::is_same_v<Char, char16_t>, "multibyte or UTF-16");

 public:
  using String = std::basic_string<Char>;
  using Param = Quorvel::CredentialProviderUICommand::CInputPasswordParamT<String>;
  using User = typename Param::User;
  using Value = Quorvel::CredentialProviderUICommand::CInputPasswordValueT<String>;
  using Edit = SecureEdit::CSecureEditT<Char>;

  // `request` is not owned and must outlive the dialog. The template and the prompts come from
  // `resources` (this module when none is given). Both builds run their modal loop with the
  // wide message functions, so that a double-byte character typed into the multibyte edit
  // reaches it whole.
  CInputPasswordDlgT(UINT templateId, const Param& request, HWND parent = nullptr, HMODULE resources = nullptr);

  // The answer of the dialog, once its controls' data has been taken (OK does that). `value`
  // starts empty (mode 0, no account, no password, no user value). 1 when a user is chosen:
  // the value then holds the request's mode, that user's account and user value and the typed
  // password; 0 when none is (no users, an unknown mode, or no valid selection in the list).
  int GetInputPasswordValue(Value& value) const;

  // The user the answer is for, or null; see GetInputPasswordValue.
  const User* ChosenUser() const;

  const Param& Request() const noexcept { return m_request; }

 protected:
  // Shows the prompt of the request's mode with the single-user view or, for a password-only
  // request with several users, the list of them. A request of any other mode, or without
  // users, ends the dialog at once with IDCANCEL.
  bool OnInitDialog() override;
  void DoDataExchange(Framework::CDataExchange& dx) override;
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  const Param& m_request;
  Edit m_password;
  String m_prompt;
  String m_userText;
  int m_userIndex = -1;

 private:
  void ShowControl(int id, bool shown) const;
  void AddListEntry(const String& text) const;
};

// The provider's build: OK takes the controls' data and ends the dialog with IDOK.
using CInputPasswordDlg = CInputPasswordDlgT<char>;

extern template class CInputPasswordDlgT<char>;
extern template class CInputPasswordDlgT<char16_t>;

}  // namespace CredentialProvider
