// The page for hosts with notification: the log-kind list, the per-kind property dialog and
// the weekly schedule dialog. It works on copies of the log items and of the schedule.
#pragma once

#include <windows.h>

#include "loggerplugin/core/log_settings.h"
#include "loggerplugin/optionpages/log_kind_list_ctrl.h"
#include "loggerplugin/optionpages/option_page.h"

namespace QuorvelLogger {

class CNotificationOptionPage : public COptionPage {
 public:
  // Null when the window could not be made.
  static CNotificationOptionPage* Create(HWND parent, ChangeCallback onChange, CLogSetting& log,
                                         CNotificationSetting& notification);

  bool Differs() override;
  void Apply() override;

  const CWeekSchedule& Schedule() const { return m_schedule; }
  const CLogKindListCtrl& List() const { return m_list; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(Framework::CDataExchange& dx) override;
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  CNotificationOptionPage(HWND parent, ChangeCallback onChange, CLogSetting& log, CNotificationSetting& notification);
  void OnListChanged(const NMLISTVIEW& change);
  void OpenProperty(int row);
  void OpenSchedule();

  CLogKindListCtrl m_list;
  CWeekSchedule m_schedule;
  CLogSetting& m_log;
  CNotificationSetting& m_notification;
};

}  // namespace QuorvelLogger
