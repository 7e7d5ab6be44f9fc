// The page for hosts without notification: one check box per log kind.
#pragma once

#include <windows.h>

#include "loggerplugin/core/log_settings.h"
#include "loggerplugin/optionpages/option_page.h"
#include "loggerplugin/optionpages/option_page_values.h"

namespace QuorvelLogger {

class CLogOptionPage : public COptionPage {
 public:
  // Null when the window could not be made.
  static CLogOptionPage* Create(HWND parent, ChangeCallback onChange, CLogSetting& settings);

  bool Differs() override;
  void Apply() override;

 protected:
  void DoDataExchange(Framework::CDataExchange& dx) override;
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  CLogOptionPage(HWND parent, ChangeCallback onChange, CLogSetting& settings);
  OptionPage::LogBoxes ReadBoxes();

  CLogSetting& m_settings;
  int m_checks[CLogSetting::kKindCount] = {};
};

}  // namespace QuorvelLogger
