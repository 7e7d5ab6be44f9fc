#include "loggerplugin/optionpages/notification_schedule_dlg.h"

#include "loggerplugin/optionpages/option_page_ids.h"

namespace QuorvelLogger {

CNotificationScheduleDlg::CNotificationScheduleDlg(CWeekSchedule& schedule, HWND parent)
    : CDialog(IDD_NOTIFICATION_SCHEDULE, parent), schedule_(schedule) {}

void CNotificationScheduleDlg::DoDataExchange(Framework::CDataExchange& dx) {
  dx.Control(IDC_WEEK_TIME_TABLE, table_);
}

bool CNotificationScheduleDlg::OnInitDialog() {
  if (!UpdateData(false)) {
    EndDialog(IDCANCEL);
    return false;
  }
  table_.SendMessage(CNotificationWeekTimeTableCtrl::kLoadMessage, reinterpret_cast<WPARAM>(&schedule_));
  return true;
}

void CNotificationScheduleDlg::OnOK() {
  table_.SendMessage(CNotificationWeekTimeTableCtrl::kStoreMessage, reinterpret_cast<WPARAM>(&schedule_));
  EndDialog(IDOK);
}

}  // namespace QuorvelLogger
