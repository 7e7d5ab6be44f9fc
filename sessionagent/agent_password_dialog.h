// The agent's build of the password dialog (template 129): UTF-16, the masked edit masking with
// U+25CF, and an OK that hands the answer to the attached provider through the core.
#pragma once

#include "credentialprovider/passworddialog/input_password_dlg.h"
#include "sessionagent/agent_core.h"

namespace CredentialProviderUI {

class CInputPasswordDlg : public CredentialProvider::CInputPasswordDlgT<char16_t> {
 public:
  // `request` and `core` are not owned and must outlive the dialog.
  CInputPasswordDlg(const Param& request, ICore& core, HWND parent);

 protected:
  // Only an answer the provider accepted closes the dialog with IDOK; without a chosen
  // account, or when the provider cannot be reached or refuses, the dialog stays open, so
  // that the user can try again or cancel.
  void OnOK() override;

 private:
  ICore& m_core;
};

}  // namespace CredentialProviderUI
