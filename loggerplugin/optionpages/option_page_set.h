// The plug-in's option pages as the host sees them: at most one page of each kind, the one
// that fits the notification mode, and the apply that saves the settings.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "loggerplugin/optionpages/option_page.h"
#include "loggerplugin/plugin/settings_store.h"

namespace QuorvelLogger {

class COptionPageSet {
 public:
  // save writes the settings files and, on failure, gives the error text to show.
  using SaveFunction = std::function<bool(std::string* error)>;

  COptionPageSet(CPluginSettings& settings, SaveFunction save, HINSTANCE resources) noexcept;
  ~COptionPageSet();
  COptionPageSet(const COptionPageSet&) = delete;
  COptionPageSet& operator=(const COptionPageSet&) = delete;

  // Page number 0 only; an existing page is returned as it is, with its first callback.
  // Null when the page number is another or the window could not be made.
  HWND Create(HWND parent, int pageNumber, ChangeCallback onChange);
  bool IsChanged(int pageNumber);
  // False only when a save was needed and failed (after a message box owned by the page).
  bool Apply();
  void Destroy();

  COptionPage* Current() const;

 private:
  CPluginSettings& m_settings;
  SaveFunction m_save;
  HINSTANCE m_resources;
  COptionPage* m_logPage = nullptr;
  COptionPage* m_notificationPage = nullptr;
};

}  // namespace QuorvelLogger
