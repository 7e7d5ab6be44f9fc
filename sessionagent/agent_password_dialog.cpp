#include "sessionagent/agent_password_dialog.h"

#include "credentialprovider/passworddialog/password_dialog_ids.h"

namespace CredentialProviderUI {

CInputPasswordDlg::CInputPasswordDlg(const Param& request, ICore& core, HWND parent)
    : CInputPasswordDlgT(IDD_AGENT_INPUT_PASSWORD, request, parent), m_core(core) {}

void CInputPasswordDlg::OnOK() {
  // The value's password buffer wipes itself when the value goes.
  Value value;
  if (!UpdateData(true)) return;
  if (GetInputPasswordValue(value) == 0) return;
  if (m_core.SendInputPassword(value)) EndDialog(IDOK);
}

}  // namespace CredentialProviderUI
