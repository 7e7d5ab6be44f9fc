#include "loggerplugin/optionpages/notification_schedule_dlg.h"

#include "loggerplugin/optionpages/option_page_ids.h"

namespace QuorvelLogger {

CNotificationScheduleDlg::CNotificationScheduleDlg(CWeekSchedule& schedule, HWND parent)
    : CDialog(IDD_NOTIFICATION_SCHEDULE, parent), m_schedule(schedule) {}

void CNotificationScheduleDlg::DoDataExchange(Framework::CDataExchange& dx) {
  dx.Control(IDC_WEEK_TIME_TABLE, m_table);
}

bool CNotificationScheduleDlg::OnInitDialog() {
  if (!UpdateData(false)) {
    EndDialog(IDCANCEL);
    return false;
  }
  m_table.SendMessage(CNotificationWeekTimeTableCtrl::kLoadMessage, reinterpret_cast<WPARAM>(&m_schedule));
  return true;
}

void CNotificationScheduleDlg::OnOK() {
  m_table.SendMessage(CNotificationWeekTimeTableCtrl::kStoreMessage, reinterpret_cast<WPARAM>(&m_schedule));
  EndDialog(IDOK);
}

}  // namespace QuorvelLogger
