// The logon launcher: the service's status reporting, its control handler and the start of the
// lock program and the session agent in every new session.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "service/service_system.h"

namespace Service {

inline constexpr char kServiceName[] = "VessaProSrv";
inline constexpr char kLockProgramName[] = "DRSK.EXE";
inline constexpr char kSessionAgentName[] = "TarnixUI.exe";

struct LauncherPaths {
  // The folder of the service's program file, with a trailing backslash.
  std::string ownFolder;
  // The data folder, with a trailing backslash.
  std::string dataFolder;
};

class CLauncherService {
 public:
  CLauncherService(ISystem& system, LauncherPaths paths, std::function<void()> startupImport);

  // The work of ServiceMain once its control handler is registered: the two start reports, then
  // the start-up import, once.
  void Run();

  // The control handler's decisions; always answers NO_ERROR (0).
  std::uint32_t HandleControl(std::uint32_t control, std::uint32_t eventType, std::uint32_t sessionId);

  bool ReportServiceStatus(std::uint32_t state, std::uint32_t exitCode, std::uint32_t waitHint);

  void OnSessionChange(std::uint32_t eventType, std::uint32_t sessionId);

  void LaunchInSession(std::uint32_t uiAccess, const std::string& programPath, std::uint32_t sessionId);

  const ServiceStatus& Status() const { return m_status; }

 private:
  bool IsProductConfigured();

  ISystem& m_system;
  LauncherPaths m_paths;
  std::function<void()> m_startupImport;
  ServiceStatus m_status;
  std::uint32_t m_checkPoint = 1;
};

}  // namespace Service
