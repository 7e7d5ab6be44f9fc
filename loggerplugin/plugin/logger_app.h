// The plug-in's state for the one host that loads it: settings, the binding of HalcyraAPI
// and the receiver window. Everything runs on the host's thread.
#pragma once

#include <windows.h>

#include <memory>

#include "loggerplugin/plugin/dll_loader.h"
#include "loggerplugin/plugin/settings_store.h"

namespace QuorvelLogger {

class CEventReceiverWnd;

class CLoggerApp {
 public:
  static CLoggerApp& Instance();

  void SetModule(HINSTANCE module) { m_module = module; }
  HINSTANCE Module() const { return m_module; }
  CPluginSettings& Settings() { return m_settings; }
  CEventApiLoader* EventApi() const { return m_loader.get(); }

  int OnInit(BOOL reset);
  int LoggingStart();
  int LoggingStop();
  int OnExit();
  void Uninstall();
  bool SaveSettings(std::string* error = nullptr);

  // The plug-in is being unloaded. Nothing here may wait: the loader lock is held.
  void ExitInstance(bool processExiting);

 private:
  bool BindEventApi();

  HINSTANCE m_module = nullptr;
  CPluginSettings m_settings;
  CEventReceiverWnd* m_receiver = nullptr;
  std::unique_ptr<CEventApiLoader> m_loader;
  bool m_registered = false;
};

}  // namespace QuorvelLogger
