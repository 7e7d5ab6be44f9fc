#include "service/launcher_service.h"

#include <utility>

#include "productdata/recordfile/data_files.h"

namespace Service {
namespace {

constexpr std::uint32_t kNoError = 0;
constexpr std::uint32_t kStartWaitHint = 15000;
constexpr std::uint32_t kRetryWindowMs = 10000;
constexpr std::uint32_t kRetryPauseMs = 1000;

// Gives back what the system handed out (a handle, an environment block) when the scope ends,
// whichever way it ends.
template <auto Free>
class CSystemOwned {
 public:
  explicit CSystemOwned(ISystem& system) : system_(system) {}
  CSystemOwned(const CSystemOwned&) = delete;
  CSystemOwned& operator=(const CSystemOwned&) = delete;
  ~CSystemOwned() { Reset(); }

  void** Receive() {
    Reset();
    return &pointer_;
  }
  void* Get() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }
  void Reset() {
    if (pointer_ != nullptr) (system_.*Free)(pointer_);
    pointer_ = nullptr;
  }

 private:
  ISystem& system_;
  void* pointer_ = nullptr;
};

using CScopedSystemHandle = CSystemOwned<&ISystem::CloseHandle>;
using CScopedEnvironment = CSystemOwned<&ISystem::DestroyEnvironment>;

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
  // A save that a crash cut short left its new file beside the data file; a save that is running
  // now keeps its own.
  Quorvel::RecordFile::RemoveDataFileLeftovers();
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
