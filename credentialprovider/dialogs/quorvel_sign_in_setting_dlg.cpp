#include "credentialprovider/dialogs/quorvel_sign_in_setting_dlg.h"

#include "credentialprovider/dialogs/dialog_message.h"
#include "credentialprovider/dialogs/dialog_resources.h"

namespace CredentialProvider {

namespace {

int ForbidsOther(const ICore::SignInData& values) { return values.allowOther != 1 ? 1 : 0; }

}  // namespace

CQuorvelSignInSettingDlg::CQuorvelSignInSettingDlg(ICore& core, HWND parent)
    : CDialog(IDD_QUORVEL_SIGN_IN_SETTING, parent), m_core(core) {
  SetWideMessages(true);
  m_core.GetSignInData(m_started);
}

void CQuorvelSignInSettingDlg::DoDataExchange(Framework::CDataExchange& dx) {
  dx.Check(IDC_KEY_SIGN_IN, m_signInCheck);
  dx.Check(IDC_FORBID_OTHER_SIGN_IN, m_forbidOtherCheck);
}

bool CQuorvelSignInSettingDlg::OnInitDialog() {
  m_signInCheck = m_started.keySignIn;
  m_forbidOtherCheck = ForbidsOther(m_started);
  return CDialog::OnInitDialog();
}

void CQuorvelSignInSettingDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (m_signInCheck != m_started.keySignIn || m_forbidOtherCheck != ForbidsOther(m_started)) {
    ICore::SignInData wanted;
    wanted.keySignIn = m_signInCheck;
    wanted.option = m_started.option;
    wanted.allowOther = m_forbidOtherCheck != 1 ? 1 : 0;
    if (m_core.SetSignInData(m_started, wanted) != 1) {
      // Closing now would tell the user the change was made.
      ShowDialogMessage(Handle(), IDS_UNKNOWN_ERROR, MB_ICONERROR);
      return;
    }
  }
  EndDialog(IDOK);
}

}  // namespace CredentialProvider
