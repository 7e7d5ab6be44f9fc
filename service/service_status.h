// The service's status record and the control and state values it speaks, kept free of Windows
// headers so the launcher's decisions can be tested natively.
#pragma once

#include <cstdint>

namespace Service {

struct ServiceStatus {
  std::uint32_t serviceType = 0;
  std::uint32_t currentState = 0;
  std::uint32_t controlsAccepted = 0;
  std::uint32_t win32ExitCode = 0;
  std::uint32_t serviceSpecificExitCode = 0;
  std::uint32_t checkPoint = 0;
  std::uint32_t waitHint = 0;
};

// Own process, share process, interactive.
inline constexpr std::uint32_t kServiceType = 0x130;

inline constexpr std::uint32_t kStateStopped = 1;
inline constexpr std::uint32_t kStateStartPending = 2;
inline constexpr std::uint32_t kStateStopPending = 3;
inline constexpr std::uint32_t kStateRunning = 4;

// The service accepts session-change notifications only: the ordinary stop, pause and
// shutdown controls are refused by the service control manager.
inline constexpr std::uint32_t kAcceptSessionChange = 0x80;

inline constexpr std::uint32_t kControlSessionChange = 14;
// Sent by the product's own management program to stop the service.
inline constexpr std::uint32_t kControlProductStop = 128;

inline constexpr std::uint32_t kSessionLogon = 5;

inline constexpr std::uint32_t kErrorPipeNotConnected = 233;
// The exit code of a start that failed with an exception (ERROR_EXCEPTION_IN_SERVICE).
inline constexpr std::uint32_t kErrorExceptionInService = 1064;

}  // namespace Service
