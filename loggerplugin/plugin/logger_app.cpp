#include "loggerplugin/plugin/logger_app.h"

#include "loggerplugin/core/path_text.h"
#include "framework/window.h"
#include "loggerplugin/plugin/event_receiver_wnd.h"

namespace QuorvelLogger {

namespace {

constexpr DWORD kModulePathBufferSize = 512;

}  // namespace

CLoggerApp& CLoggerApp::Instance() {
  static CLoggerApp app;
  return app;
}

bool CLoggerApp::BindEventApi() {
  char path[kModulePathBufferSize];
  const DWORD length = GetModuleFileNameA(m_module, path, kModulePathBufferSize);
  // A path that fills the buffer may be cut short, and a cut path would load HalcyraAPI.dll
  // from some other folder.
  const auto apiPath = SiblingPath(path, length, kModulePathBufferSize, "HalcyraAPI.dll");
  if (!apiPath) {
    m_loader.reset();
    return false;
  }
  if (!m_loader) m_loader = std::make_unique<CEventApiLoader>();
  m_loader->SetPath(*apiPath);
  if (!m_loader->Load()) {
    m_loader.reset();
    return false;
  }
  return true;
}

int CLoggerApp::OnInit(BOOL reset) {
  if (reset) Uninstall();
  if (!BindEventApi()) return -1;
  LoadSettings(m_module, m_settings);
  if (m_receiver == nullptr) m_receiver = CEventReceiverWnd::Create(*this);
  return m_receiver != nullptr ? 0 : -1;
}

int CLoggerApp::LoggingStart() {
  if (m_receiver == nullptr || !m_loader || m_loader->RegGetEvent == nullptr) return -1;
  if (!m_loader->RegGetEvent(m_receiver->Handle(), CEventReceiverWnd::kEventNotifyMessage)) return -1;
  m_registered = true;
  return 0;
}

int CLoggerApp::LoggingStop() {
  if (m_loader && m_loader->UnRegGetEvent != nullptr) m_loader->UnRegGetEvent();
  m_registered = false;
  return 0;
}

int CLoggerApp::OnExit() {
  LoggingStop();
  m_loader.reset();
  if (m_receiver != nullptr) {
    m_receiver->Destroy();
    m_receiver = nullptr;
  }
  return 0;
}

void CLoggerApp::Uninstall() { DeleteSettingFiles(m_module); }

bool CLoggerApp::SaveSettings(std::string* error) { return QuorvelLogger::SaveSettings(m_module, m_settings, error); }

void CLoggerApp::ExitInstance(bool processExiting) {
  if (m_receiver != nullptr) {
    // The window outlives this module's code if it is not destroyed now: it must no longer
    // call into us. Only its own thread can destroy it.
    const HWND hwnd = m_receiver->Handle();
    if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId()) {
      m_receiver->Destroy();
    } else {
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcA));
    }
    m_receiver = nullptr;
  }
  // A class left behind would keep a window procedure into this module after it is unloaded.
  Framework::UnregisterWindowClasses();
  if (!m_loader) return;
  // At process exit, or while HalcyraAPI's thread still runs (the host skipped OnExit),
  // freeing the library would unmap code that thread is running: leave it loaded.
  if (processExiting || m_registered) m_loader->Abandon();
  m_loader.reset();
}

}  // namespace QuorvelLogger
