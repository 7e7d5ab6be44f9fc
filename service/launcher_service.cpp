#include "service/launcher_service.h"

#include <utility>

namespace Service {
namespace {

constexpr std::uint32_t kNoError = 0;
constexpr std::uint32_t kStartWaitHint = 15000;
constexpr std::uint32_t kRetryWindowMs = 10000;
constexpr std::uint32_t kRetryPauseMs = 1000;

// Closes a handle of the system when the scope ends, whichever way it ends.
class CScopedSystemHandle {
 public:
  explicit CScopedSystemHandle(ISystem& system) : system_(system) {}
  CScopedSystemHandle(const CScopedSystemHandle&) = delete;
  CScopedSystemHandle& operator=(const CScopedSystemHandle&) = delete;
  ~CScopedSystemHandle() { Reset(); }

  SystemHandle* Receive() {
    Reset();
    return &handle_;
  }
  SystemHandle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void Reset() {
    if (handle_ != nullptr) system_.CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  ISystem& system_;
  SystemHandle handle_ = nullptr;
};

class CScopedEnvironment {
 public:
  explicit CScopedEnvironment(ISystem& system) : system_(system) {}
  CScopedEnvironment(const CScopedEnvironment&) = delete;
  CScopedEnvironment& operator=(const CScopedEnvironment&) = delete;
  ~CScopedEnvironment() {
    if (environment_ != nullptr) system_.DestroyEnvironment(environment_);
  }
  void** Receive() { return &environment_; }
  void* Get() const { return environment_; }

 private:
  ISystem& system_;
  void* environment_ = nullptr;
};

}  // namespace

CLauncherService::CLauncherService(ISystem& system, LauncherPaths paths, std::function<void()> startupImport)
    : system_(system), paths_(std::move(paths)), startupImport_(std::move(startupImport)) {
  status_.serviceType = kServiceType;
}

void CLauncherService::Run() {
  if (!ReportServiceStatus(kStateStartPending, kNoError, kStartWaitHint)) {
    ReportServiceStatus(kStateStopped, kNoError, 0);
    return;
  }
  if (!ReportServiceStatus(kStateRunning, kNoError, 0)) {
    ReportServiceStatus(kStateStopPending, kNoError, 0);
    ReportServiceStatus(kStateStopped, kNoError, 0);
    return;
  }
  // The import ends itself at its first failure; whatever escapes it must not end the service.
  try {
    if (startupImport_) startupImport_();
  } catch (...) {
  }
}

std::uint32_t CLauncherService::HandleControl(std::uint32_t control, std::uint32_t eventType, std::uint32_t sessionId) {
  try {
    switch (control) {
      case kControlSessionChange:
        OnSessionChange(eventType, sessionId);
        break;
      case kControlProductStop:
        ReportServiceStatus(kStateStopPending, kNoError, 0);
        ReportServiceStatus(kStateStopped, kNoError, 0);
        break;
      default:
        ReportServiceStatus(status_.currentState, kNoError, 0);
        break;
    }
  } catch (...) {
    // The dispatcher's thread must never see an exception; a failed launch is retried at the
    // next logon.
  }
  return kNoError;
}

bool CLauncherService::ReportServiceStatus(std::uint32_t state, std::uint32_t exitCode, std::uint32_t waitHint) {
  status_.currentState = state;
  status_.win32ExitCode = exitCode;
  status_.waitHint = waitHint;
  status_.controlsAccepted = state == kStateStartPending ? 0 : kAcceptSessionChange;
  status_.checkPoint = (state == kStateRunning || state == kStateStopped) ? 0 : checkPoint_++;
  return system_.SetStatus(status_);
}

bool CLauncherService::IsProductConfigured() {
  return system_.FileExists(paths_.dataFolder + "setting.dat") ||
         system_.FileExists(paths_.dataFolder + "installSetting.dat");
}

void CLauncherService::OnSessionChange(std::uint32_t eventType, std::uint32_t sessionId) {
  if (eventType == kSessionLogon) {
    if (IsProductConfigured()) LaunchInSession(0, paths_.ownFolder + kLockProgramName, sessionId);
    LaunchInSession(1, paths_.ownFolder + kSessionAgentName, sessionId);
  }
  ReportServiceStatus(status_.currentState, kNoError, 0);
}

void CLauncherService::LaunchInSession(std::uint32_t uiAccess, const std::string& programPath, std::uint32_t sessionId) {
  CScopedSystemHandle primary(system_);
  {
    CScopedSystemHandle userToken(system_);
    if (!system_.QueryUserToken(sessionId, userToken.Receive())) return;
    if (!system_.DuplicatePrimaryToken(userToken.Get(), primary.Receive())) return;
  }
  if (!primary) return;

  if (uiAccess == 1) system_.SetUiAccess(primary.Get(), 1);

  CScopedEnvironment environment(system_);
  if (!system_.CreateEnvironment(primary.Get(), environment.Receive())) return;

  const std::uint32_t firstTry = system_.TickCount();
  for (;;) {
    // Quoted, so that an install folder with spaces still gives the program as the first
    // argument; the process may write into its command line, so it gets its own copy each time.
    std::string commandLine = "\"" + programPath + "\"";
    CScopedSystemHandle process(system_);
    CScopedSystemHandle thread(system_);
    const std::uint32_t error = system_.CreateProcessAsUser(primary.Get(), programPath, commandLine,
                                                            environment.Get(), process.Receive(), thread.Receive());
    if (error == 0 || error != kErrorPipeNotConnected) return;
    // The session's window station may not be ready right after logon; a clock that wrapped
    // since the first try ends the retries.
    const std::uint32_t now = system_.TickCount();
    if (now < firstTry || now - firstTry >= kRetryWindowMs) return;
    system_.Sleep(kRetryPauseMs);
  }
}

}  // namespace Service
