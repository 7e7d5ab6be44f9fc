#include "credentialprovider/dialogs/quorvel_auth_dlg.h"

#include <string>

#include "credentialprovider/dialogs/dialog_message.h"
#include "credentialprovider/dialogs/dialog_resources.h"
#include "foundation/secure/wipe.h"
#include "foundation/secure/wiping_containers.h"
#include "framework/scope_exit.h"

namespace CredentialProvider {

namespace {

// What AuthorizeSettingsAccess answers.
constexpr int kGranted = 0;
constexpr int kRefusedWithPassword = 1;
constexpr int kRefusedWithoutPassword = 2;

}  // namespace

CQuorvelAuthDlg::CQuorvelAuthDlg(ICore& core, HWND parent) noexcept
    : CDialog(IDD_QUORVEL_AUTH, parent), m_core(core), m_events(core) {
  // A double-byte character typed into the multibyte edit must reach it whole.
  SetWideMessages(true);
}

void CQuorvelAuthDlg::DoDataExchange(Framework::CDataExchange& dx) { dx.Control(IDC_AUTH_PASSWORD, m_password); }

bool CQuorvelAuthDlg::OnInitDialog() {
  if (!UpdateData(false)) {
    EndDialog(IDCANCEL);
    return false;
  }
  m_events.Attach(Handle(), kUsbChanged, kSessionDisconnected);
  // A registered key that is plugged in already lets the user through.
  if (AuthorizeTypedPassword() == kGranted) {
    EndDialog(IDOK);
    return false;
  }
  return true;
}

int CQuorvelAuthDlg::AuthorizeTypedPassword() {
  Secure::STL::WString typed;
  m_password.GetPassword(typed);
  if (typed.empty()) return m_core.AuthorizeSettingsAccess(nullptr);
  // The core takes the password in the thread's code page, as a plain string; that copy is
  // made in place and lives for this one call.
  std::string password;
  auto wipe = Framework::ScopeExit([&password] { Secure::WipeStringA(password); });
  const auto* units = reinterpret_cast<const wchar_t*>(typed.data());
  const int length = static_cast<int>(typed.size());
  const int bytes = ::WideCharToMultiByte(CP_THREAD_ACP, WC_NO_BEST_FIT_CHARS, units, length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return kRefusedWithPassword;
  password.resize(static_cast<std::size_t>(bytes));
  if (::WideCharToMultiByte(CP_THREAD_ACP, WC_NO_BEST_FIT_CHARS, units, length, password.data(), bytes, nullptr,
                            nullptr) != bytes) {
    return kRefusedWithPassword;
  }
  return m_core.AuthorizeSettingsAccess(&password);
}

void CQuorvelAuthDlg::OnOK() {
  if (!UpdateData(true)) return;
  const int answer = AuthorizeTypedPassword();
  if (answer == kGranted) {
    EndDialog(IDOK);
    return;
  }
  ShowDialogMessage(Handle(), answer == kRefusedWithoutPassword ? IDS_ATTACH_KEY : IDS_WRONG_PASSWORD,
                    MB_ICONINFORMATION);
}

bool CQuorvelAuthDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case kUsbChanged:
      // A key plugged in while the dialog is open lets the user through as well.
      if (AuthorizeTypedPassword() == kGranted) EndDialog(IDOK);
      result = 0;
      return true;
    case kSessionDisconnected:
      EndDialog(IDCANCEL);
      result = 0;
      return true;
    case WM_DESTROY:
      m_events.Detach();
      return false;
    default:
      return CDialog::HandleMessage(message, wParam, lParam, result);
  }
}

}  // namespace CredentialProvider
