#include "service/launcher_service.h"

#include <utility>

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
  explicit CSystemOwned(ISystem& system) : m_system(system) {}
  CSystemOwned(const CSystemOwned&) = delete;
  CSystemOwned& operator=(const CSystemOwned&) = delete;
  ~CSystemOwned() { Reset(); }

  void** Receive() {
    Reset();
    return &m_pointer;
  }
  void* Get() const { return m_pointer; }
  explicit operator bool() const { return m_pointer != nullptr; }
  void Reset() {
    if (m_pointer != nullptr) (m_system.*Free)(m_pointer);
    m_pointer = nullptr;
  }

 private:
  ISystem& m_system;
  void* m_pointer = nullptr;
};

using CScopedSystemHandle = CSystemOwned<&ISystem::CloseHandle>;
using CScopedEnvironment = CSystemOwned<&ISystem::DestroyEnvironment>;

}  // namespace

CLauncherService::CLauncherService(ISystem& system, LauncherPaths paths, std::function<void()> startupImport)
    : m_system(system), m_paths(std::move(paths)), m_startupImport(std::move(startupImport)) {
  m_status.serviceType = kServiceType;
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
    if (m_startupImport) m_startupImport();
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
        ReportServiceStatus(m_status.currentState, kNoError, 0);
        break;
    }
  } catch (...) {
    // The dispatcher's thread must never see an exception; a failed launch is retried at the
    // next logon.
  }
  return kNoError;
}

bool CLauncherService::ReportServiceStatus(std::uint32_t state, std::uint32_t exitCode, std::uint32_t waitHint) {
  m_status.currentState = state;
  m_status.win32ExitCode = exitCode;
  m_status.waitHint = waitHint;
  m_status.controlsAccepted = state == kStateStartPending ? 0 : kAcceptSessionChange;
  m_status.checkPoint = (state == kStateRunning || state == kStateStopped) ? 0 : m_checkPoint++;
  return m_system.SetStatus(m_status);
}

bool CLauncherService::IsProductConfigured() {
  return m_system.FileExists(m_paths.dataFolder + "setting.dat") ||
         m_system.FileExists(m_paths.dataFolder + "installSetting.dat");
}

void CLauncherService::OnSessionChange(std::uint32_t eventType, std::uint32_t sessionId) {
  if (eventType == kSessionLogon) {
    if (IsProductConfigured()) LaunchInSession(0, m_paths.ownFolder + kLockProgramName, sessionId);
    LaunchInSession(1, m_paths.ownFolder + kSessionAgentName, sessionId);
  }
  ReportServiceStatus(m_status.currentState, kNoError, 0);
}

void CLauncherService::LaunchInSession(std::uint32_t uiAccess, const std::string& programPath, std::uint32_t sessionId) {
  CScopedSystemHandle primary(m_system);
  {
    CScopedSystemHandle userToken(m_system);
    if (!m_system.QueryUserToken(sessionId, userToken.Receive())) return;
    if (!m_system.DuplicatePrimaryToken(userToken.Get(), primary.Receive())) return;
  }
  if (!primary) return;

  if (uiAccess == 1) m_system.SetUiAccess(primary.Get(), 1);

  CScopedEnvironment environment(m_system);
  if (!m_system.CreateEnvironment(primary.Get(), environment.Receive())) return;

  const std::uint32_t firstTry = m_system.TickCount();
  for (;;) {
    // Quoted, so that an install folder with spaces still gives the program as the first
    // argument; the process may write into its command line, so it gets its own copy each time.
    std::string commandLine = "\"" + programPath + "\"";
    CScopedSystemHandle process(m_system);
    CScopedSystemHandle thread(m_system);
    const std::uint32_t error = m_system.CreateProcessAsUser(primary.Get(), programPath, commandLine,
                                                            environment.Get(), process.Receive(), thread.Receive());
    if (error == 0 || error != kErrorPipeNotConnected) return;
    // The session's window station may not be ready right after logon; a clock that wrapped
    // since the first try ends the retries.
    const std::uint32_t now = m_system.TickCount();
    if (now < firstTry || now - firstTry >= kRetryWindowMs) return;
    m_system.Sleep(kRetryPauseMs);
  }
}

}  // namespace Service
