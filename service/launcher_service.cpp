#include "service/launcher_service.h"

#include <stdexcept>
#include <utility>

#include "framework/api_owned.h"
#include "productdata/datafolder/path_mgr.h"
#include "productdata/recordfile/data_files.h"

namespace Service {
namespace {

constexpr std::uint32_t kNoError = 0;
constexpr std::uint32_t kStartWaitHint = 15000;
constexpr std::uint32_t kRetryWindowMs = 10000;
constexpr std::uint32_t kRetryPauseMs = 1000;

// What the system handed out (a handle, an environment block), given back when the scope ends,
// whichever way it ends.
using CScopedSystemHandle = Framework::CApiOwned<SystemHandle, &ISystem::CloseHandle>;
using CScopedEnvironment = Framework::CApiOwned<void*, &ISystem::DestroyEnvironment>;

}  // namespace

LauncherPaths ProductPaths(std::string ownFolder) {
  // Without its own folder the service would start whatever the current folder holds.
  if (ownFolder.empty()) throw std::runtime_error("the service's own folder is unknown");
  const CQuorvelPathMgr dataFolder;
  return {std::move(ownFolder), dataFolder.GetSettingFilePath(), dataFolder.GetInstallSettingFilePath()};
}

CLauncherService::CLauncherService(ISystem& system, LauncherPaths paths, std::function<void()> startupImport)
    : m_system(system), m_paths(std::move(paths)), m_startupImport(std::move(startupImport)) {
  m_status.serviceType = kServiceType;
}

void CLauncherService::Run() {
  bool running = false;
  {
    std::lock_guard lock(m_lock);
    if (!ReportLocked(kStateStartPending, kNoError, kStartWaitHint)) {
      m_stopRequested = true;
    } else if (!ReportLocked(kStateRunning, kNoError, 0)) {
      ReportLocked(kStateStopPending, kNoError, 0);
      m_stopRequested = true;
    } else {
      running = true;
    }
  }
  if (running) {
    // A save that a crash cut short left its new file beside the data file; a save that is
    // running now keeps its own.
    Quorvel::RecordFile::RemoveDataFileLeftovers();
    // The import ends itself at its first failure; whatever escapes it must not end the service.
    try {
      if (m_startupImport) m_startupImport();
    } catch (...) {
    }
  }
  FinishStart();
}

void CLauncherService::FinishStart() {
  ServiceStatus stopped;
  {
    std::lock_guard lock(m_lock);
    m_starting = false;
    if (!m_stopRequested) return;
    stopped = NextStatus(kStateStopped, kNoError, 0);
  }
  ISystem& system = m_system;
  system.SetStatus(stopped);
}

std::uint32_t CLauncherService::HandleControl(std::uint32_t control, std::uint32_t eventType, std::uint32_t sessionId) {
  try {
    switch (control) {
      case kControlSessionChange:
        OnSessionChange(eventType, sessionId);
        break;
      case kControlProductStop: {
        std::lock_guard lock(m_lock);
        if (m_stopRequested) break;
        m_stopRequested = true;
        ReportLocked(kStateStopPending, kNoError, 0);
        // The start's thread reports stopped when its import has returned.
        if (!m_starting) ReportLocked(kStateStopped, kNoError, 0);
        break;
      }
      default: {
        std::lock_guard lock(m_lock);
        ReportLocked(m_status.currentState, kNoError, 0);
        break;
      }
    }
  } catch (...) {
    // The dispatcher's thread must never see an exception; a failed launch is retried at the
    // next logon.
  }
  return kNoError;
}

bool CLauncherService::ReportServiceStatus(std::uint32_t state, std::uint32_t exitCode, std::uint32_t waitHint) {
  std::lock_guard lock(m_lock);
  return ReportLocked(state, exitCode, waitHint);
}

ServiceStatus CLauncherService::Status() const {
  std::lock_guard lock(m_lock);
  return m_status;
}

ServiceStatus CLauncherService::NextStatus(std::uint32_t state, std::uint32_t exitCode, std::uint32_t waitHint) {
  m_status.currentState = state;
  m_status.win32ExitCode = exitCode;
  m_status.waitHint = waitHint;
  m_status.controlsAccepted = state == kStateStartPending ? 0 : kAcceptSessionChange;
  m_status.checkPoint = (state == kStateRunning || state == kStateStopped) ? 0 : m_checkPoint++;
  return m_status;
}

bool CLauncherService::ReportLocked(std::uint32_t state, std::uint32_t exitCode, std::uint32_t waitHint) {
  return m_system.SetStatus(NextStatus(state, exitCode, waitHint));
}

bool CLauncherService::IsProductConfigured() {
  return m_system.FileExists(m_paths.settingFile) || m_system.FileExists(m_paths.installSettingFile);
}

void CLauncherService::OnSessionChange(std::uint32_t eventType, std::uint32_t sessionId) {
  if (eventType == kSessionLogon) {
    if (IsProductConfigured()) LaunchInSession(0, m_paths.ownFolder + kLockProgramName, sessionId);
    LaunchInSession(1, m_paths.ownFolder + kSessionAgentName, sessionId);
  }
  std::lock_guard lock(m_lock);
  ReportLocked(m_status.currentState, kNoError, 0);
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
