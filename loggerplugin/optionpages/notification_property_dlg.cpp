#include "loggerplugin/optionpages/notification_property_dlg.h"

#include "loggerplugin/optionpages/option_page_ids.h"

namespace QuorvelLogger {

CNotificationPropertyDlg::CNotificationPropertyDlg(CLogItem& item, std::string kindName, HWND parent)
    : CDialog(IDD_NOTIFICATION_PROPERTY, parent), m_item(item), m_kindName(std::move(kindName)) {}

bool CNotificationPropertyDlg::OnInitDialog() {
  m_notify = m_item.notify;
  m_screenShot = m_item.screenShot;
  UpdateData(false);
  EnableAttach();
  return true;
}

void CNotificationPropertyDlg::DoDataExchange(Framework::CDataExchange& dx) {
  dx.Text(IDC_KIND_NAME, m_kindName);
  dx.Check(IDC_NOTIFY, m_notify);
  dx.Check(IDC_ATTACH_SCREENSHOT, m_screenShot);
}

void CNotificationPropertyDlg::EnableAttach() {
  const bool notify = ::SendDlgItemMessageA(Handle(), IDC_NOTIFY, BM_GETCHECK, 0, 0) == BST_CHECKED;
  ::EnableWindow(::GetDlgItem(Handle(), IDC_ATTACH_SCREENSHOT), notify ? TRUE : FALSE);
}

bool CNotificationPropertyDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  if (message != WM_COMMAND || LOWORD(wParam) != IDC_NOTIFY || HIWORD(wParam) != BN_CLICKED) return false;
  UpdateData(true);
  EnableAttach();
  result = 0;
  return true;
}

void CNotificationPropertyDlg::OnOK() {
  // The attach box is read also while disabled; without notify its value has no effect.
  if (!UpdateData(true)) return;
  m_item.notify = m_notify;
  m_item.screenShot = m_screenShot;
  EndDialog(IDOK);
}

}  // namespace QuorvelLogger
