// Per-kind notification settings: whether the kind notifies and whether the notification
// carries a screenshot. Edits the item it is given only on OK.
#pragma once

#include <windows.h>

#include <string>

#include "framework/dialog.h"
#include "loggerplugin/core/log_settings.h"

namespace QuorvelLogger {

class CNotificationPropertyDlg : public Framework::CDialog {
 public:
  CNotificationPropertyDlg(CLogItem& item, std::string kindName, HWND parent);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(Framework::CDataExchange& dx) override;
  void OnOK() override;
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void EnableAttach();

  CLogItem& m_item;
  std::string m_kindName;
  int m_notify = 0;
  int m_screenShot = 0;
};

}  // namespace QuorvelLogger
