#include "loggerplugin/plugin/logger_app.h"

#include "loggerplugin/core/path_text.h"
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
  const DWORD length = GetModuleFileNameA(module_, path, kModulePathBufferSize);
  // A path that fills the buffer may be cut short, and a cut path would load HalcyraAPI.dll
  // from some other folder.
  const auto apiPath = SiblingPath(path, length, kModulePathBufferSize, "HalcyraAPI.dll");
  if (!apiPath) {
    loader_.reset();
    return false;
  }
  if (!loader_) loader_ = std::make_unique<CEventApiLoader>();
  loader_->SetPath(*apiPath);
  if (!loader_->Load()) {
    loader_.reset();
    return false;
  }
  return true;
}

int CLoggerApp::OnInit(BOOL reset) {
  if (reset) Uninstall();
  if (!BindEventApi()) return -1;
  LoadSettings(module_, settings_);
  if (receiver_ == nullptr) receiver_ = CEventReceiverWnd::Create(module_, *this);
  return receiver_ != nullptr ? 0 : -1;
}

int CLoggerApp::LoggingStart() {
  if (receiver_ == nullptr || !loader_ || loader_->RegGetEvent == nullptr) return -1;
  if (!loader_->RegGetEvent(receiver_->Handle(), CEventReceiverWnd::kEventNotifyMessage)) return -1;
  registered_ = true;
  return 0;
}

int CLoggerApp::LoggingStop() {
  if (loader_ && loader_->UnRegGetEvent != nullptr) loader_->UnRegGetEvent();
  registered_ = false;
  return 0;
}

int CLoggerApp::OnExit() {
  LoggingStop();
  loader_.reset();
  if (receiver_ != nullptr) {
    receiver_->Destroy();
    receiver_ = nullptr;
  }
  return 0;
}

void CLoggerApp::Uninstall() { DeleteSettingFiles(module_); }

bool CLoggerApp::SaveSettings(std::string* error) { return QuorvelLogger::SaveSettings(module_, settings_, error); }

void CLoggerApp::ExitInstance(bool processExiting) {
  if (receiver_ != nullptr) {
    // The window outlives this module's code if it is not destroyed now: it must no longer
    // call into us. Only its own thread can destroy it.
    const HWND hwnd = receiver_->Handle();
    if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId()) {
      receiver_->Destroy();
    } else {
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcA));
    }
    receiver_ = nullptr;
  }
  if (!loader_) return;
  // At process exit, or while HalcyraAPI's thread still runs (the host skipped OnExit),
  // freeing the library would unmap code that thread is running: leave it loaded.
  if (processExiting || registered_) loader_->Abandon();
  loader_.reset();
}

}  // namespace QuorvelLogger
