// The logon launcher: the service's status reporting, its control handler and the start of the
// lock program and the session agent in every new session.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "service/service_system.h"

namespace Service {

inline constexpr char kServiceName[] = "VessaProSrv";
inline constexpr char kLockProgramName[] = "DRSK.EXE";
inline constexpr char kSessionAgentName[] = "TarnixUI.exe";

struct LauncherPaths {
  // The folder of the service's program file, with a trailing backslash.
  std::string ownFolder;
  // The files whose presence means the product is configured: the settings file and the
  // install hand-over file.
  std::string settingFile;
  std::string installSettingFile;
};

// The paths of the installed product: the programs in `ownFolder`, the files where the data
// folder keeps them. Throws when `ownFolder` is empty or the data folder has no path.
LauncherPaths ProductPaths(std::string ownFolder);

class CLauncherService {
 public:
  CLauncherService(ISystem& system, LauncherPaths paths, std::function<void()> startupImport);

  // The work of ServiceMain once its control handler is registered: the two start reports, then
  // the start-up import, once. A stop that comes during the import is reported as stopped only
  // once the import has returned: until then the import still works in this process.
  void Run();

  // The control handler's decisions; always answers NO_ERROR (0). Runs on the dispatcher's
  // thread, also while Run still imports on the service-main thread.
  std::uint32_t HandleControl(std::uint32_t control, std::uint32_t eventType, std::uint32_t sessionId);

  bool ReportServiceStatus(std::uint32_t state, std::uint32_t exitCode, std::uint32_t waitHint);

  void OnSessionChange(std::uint32_t eventType, std::uint32_t sessionId);

  void LaunchInSession(std::uint32_t uiAccess, const std::string& programPath, std::uint32_t sessionId);

  ServiceStatus Status() const;

 private:
  bool IsProductConfigured();
  // The next status record, with its check point; the lock is held.
  ServiceStatus NextStatus(std::uint32_t state, std::uint32_t exitCode, std::uint32_t waitHint);
  bool ReportLocked(std::uint32_t state, std::uint32_t exitCode, std::uint32_t waitHint);
  // The start is over; reports stopped when a stop came while it ran. The report is the last
  // thing the service-main thread does with this object: once it is out, the process may end.
  void FinishStart();

  ISystem& m_system;
  const LauncherPaths m_paths;
  const std::function<void()> m_startupImport;

  // The status record, its check point and the start's state are shared by the service-main
  // thread and the dispatcher's thread.
  mutable std::mutex m_lock;
  ServiceStatus m_status;
  std::uint32_t m_checkPoint = 1;
  bool m_starting = true;
  bool m_stopRequested = false;
};

}  // namespace Service
