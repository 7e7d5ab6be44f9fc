#include "loggerplugin/optionpages/notification_option_page.h"

#include <commctrl.h>

#include "framework/module.h"
#include "loggerplugin/optionpages/notification_property_dlg.h"
#include "loggerplugin/optionpages/notification_schedule_dlg.h"
#include "loggerplugin/optionpages/option_page_ids.h"

namespace QuorvelLogger {

CNotificationOptionPage::CNotificationOptionPage(HWND parent, ChangeCallback onChange, CLogSetting& log,
                                                 CNotificationSetting& notification)
    : COptionPage(IDD_NOTIFICATION_OPTION_PAGE, parent, onChange), m_log(log), m_notification(notification) {}

CNotificationOptionPage* CNotificationOptionPage::Create(HWND parent, ChangeCallback onChange, CLogSetting& log,
                                                         CNotificationSetting& notification) {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&controls);
  auto* page = new CNotificationOptionPage(parent, onChange, log, notification);
  if (!page->CreatePage()) {
    delete page;
    return nullptr;
  }
  page->m_list.Load(Framework::CurrentModule(), log);
  page->m_schedule = notification.schedule;
  page->Show();
  return page;
}

bool CNotificationOptionPage::OnInitDialog() {
  UpdateData(false);
  return true;
}

void CNotificationOptionPage::DoDataExchange(Framework::CDataExchange& dx) { dx.Control(IDC_LOG_KIND_LIST, m_list); }

bool CNotificationOptionPage::Differs() { return !(m_schedule == m_notification.schedule) || !(m_list.Values() == m_log); }

void CNotificationOptionPage::Apply() {
  m_notification.schedule = m_schedule;
  m_log = m_list.Values();
}

void CNotificationOptionPage::OnListChanged(const NMLISTVIEW& change) {
  const int selected = m_list.SelectedRow();
  const bool enable = selected >= 0 && m_list.RowValues(selected).log != 0;
  ::EnableWindow(::GetDlgItem(Handle(), IDC_NOTIFICATION_PROPERTY), enable ? TRUE : FALSE);
  // The list fills its check boxes itself; only the administrator's clicks are changes.
  if (!m_list.Filling() && CLogKindListCtrl::CheckStateChanged(change)) NotifyChange();
}

void CNotificationOptionPage::OpenProperty(int row) {
  if (row < 0) return;
  CLogItem values = m_list.RowValues(row);
  if (values.log != 1) return;
  CNotificationPropertyDlg dialog(values, m_list.KindName(row), DialogOwner());
  if (dialog.DoModal() != IDOK) return;
  m_list.StoreRow(row, values);
  NotifyChange();
}

void CNotificationOptionPage::OpenSchedule() {
  CNotificationScheduleDlg dialog(m_schedule, DialogOwner());
  if (dialog.DoModal() != IDOK) return;
  NotifyChange();
}

bool CNotificationOptionPage::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_NOTIFY && lParam != 0) {
    const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
    if (header.idFrom != IDC_LOG_KIND_LIST) return false;
    if (header.code == LVN_ITEMCHANGED) {
      OnListChanged(*reinterpret_cast<const NMLISTVIEW*>(lParam));
    } else if (header.code == NM_DBLCLK) {
      // The row the list reports, not the one under the cursor by the time we look.
      OpenProperty(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
    } else {
      return false;
    }
    result = 0;
    return true;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_NOTIFICATION_PROPERTY:
        OpenProperty(m_list.SelectedRow());
        break;
      case IDC_NOTIFICATION_SCHEDULE:
        OpenSchedule();
        break;
      default:
        return false;
    }
    result = 0;
    return true;
  }
  return false;
}

}  // namespace QuorvelLogger
