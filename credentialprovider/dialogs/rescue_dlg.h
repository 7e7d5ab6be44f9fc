// The rescue dialog (111) that the Ctrl+Shift+click gesture on the logon screen opens: every
// account the settings know, for a sign-in with a typed password and no key, and a Settings
// button that leads through the authentication dialog to the sign-in options.
//
// It is the password dialog with another template, for password-only requests alone.
#pragma once

#include <windows.h>

#include "credentialprovider/core/core.h"
#include "credentialprovider/passworddialog/input_password_dlg.h"

namespace CredentialProvider {

class CRescueDlg : public CInputPasswordDlg {
 public:
  CRescueDlg(ICore& core, const Param& request, HWND parent = nullptr);

  // Only a password-only request gives an answer; see CInputPasswordDlg.
  int GetInputPasswordValue(Value& value) const;

 protected:
  // Any request but a password-only one ends the dialog at once with IDCANCEL.
  bool OnInitDialog() override;
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  // The authentication dialog and, when it lets the user through, the sign-in options; the
  // rescue dialog stays open.
  void OnSettings();

  ICore& m_core;
};

}  // namespace CredentialProvider
