// The weekly schedule of notifications, edited on the grid; the schedule it is given changes
// only on OK.
#pragma once

#include <windows.h>

#include "framework/dialog.h"
#include "loggerplugin/core/log_settings.h"
#include "loggerplugin/optionpages/week_time_table_ctrl.h"

namespace QuorvelLogger {

class CNotificationScheduleDlg : public Framework::CDialog {
 public:
  CNotificationScheduleDlg(CWeekSchedule& schedule, HWND parent);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(Framework::CDataExchange& dx) override;
  void OnOK() override;

 private:
  CNotificationWeekTimeTableCtrl m_table;
  CWeekSchedule& m_schedule;
};

}  // namespace QuorvelLogger
