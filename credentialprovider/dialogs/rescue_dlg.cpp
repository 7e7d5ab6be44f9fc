#include "credentialprovider/dialogs/rescue_dlg.h"

#include "credentialprovider/dialogs/dialog_resources.h"
#include "credentialprovider/dialogs/quorvel_auth_dlg.h"
#include "credentialprovider/dialogs/quorvel_sign_in_setting_dlg.h"

namespace CredentialProvider {

using Quorvel::CredentialProviderUICommand::kDialogPasswordOnly;

CRescueDlg::CRescueDlg(ICore& core, const Param& request, HWND parent)
    : CInputPasswordDlg(IDD_RESCUE, request, parent), m_core(core) {}

bool CRescueDlg::OnInitDialog() {
  if (m_request.GetMode() != kDialogPasswordOnly) {
    EndDialog(IDCANCEL);
    return false;
  }
  return CInputPasswordDlg::OnInitDialog();
}

int CRescueDlg::GetInputPasswordValue(Value& value) const {
  if (m_request.GetMode() != kDialogPasswordOnly) {
    value = Value();
    return 0;
  }
  return CInputPasswordDlg::GetInputPasswordValue(value);
}

bool CRescueDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDC_RESCUE_SETTINGS && HIWORD(wParam) == BN_CLICKED) {
    OnSettings();
    result = 0;
    return true;
  }
  return CInputPasswordDlg::HandleMessage(message, wParam, lParam, result);
}

void CRescueDlg::OnSettings() {
  CQuorvelAuthDlg authentication(m_core, Handle());
  if (authentication.DoModal() != IDOK) return;
  CQuorvelSignInSettingDlg settings(m_core, Handle());
  settings.DoModal();
}

}  // namespace CredentialProvider
