// Everything the launcher asks of Windows: status reports, tokens, environment blocks, process
// creation, file existence, the clock and sleeping. The real implementation is the default in
// VessaSrv.exe; tests give a fake, so retries and handle bookkeeping run without waiting.
#pragma once

#include <cstdint>
#include <string>

#include "service/service_status.h"

namespace Service {

// Opaque handles of the system behind the interface (kernel handles in the real one).
using SystemHandle = void*;

class ISystem {
 public:
  virtual ~ISystem() = default;

  virtual bool SetStatus(const ServiceStatus& status) = 0;

  // The session user's token; false when the session has none.
  virtual bool QueryUserToken(std::uint32_t session, SystemHandle* token) = 0;
  // A primary token with the same access and impersonation level SecurityImpersonation.
  virtual bool DuplicatePrimaryToken(SystemHandle token, SystemHandle* primary) = 0;
  virtual bool SetUiAccess(SystemHandle token, std::uint32_t uiAccess) = 0;
  // The user's environment, without the service's own.
  virtual bool CreateEnvironment(SystemHandle token, void** environment) = 0;
  virtual void DestroyEnvironment(void* environment) = 0;
  // Starts `application` with the writable `commandLine`, no inherited handles, a Unicode
  // environment and the service's current folder, on the user's desktop winsta0\default.
  // Answers 0 or the Windows error code.
  virtual std::uint32_t CreateProcessAsUser(SystemHandle token, const std::string& application,
                                            std::string& commandLine, void* environment,
                                            SystemHandle* process, SystemHandle* thread) = 0;
  virtual void CloseHandle(SystemHandle handle) = 0;

  virtual bool FileExists(const std::string& path) = 0;
  virtual std::uint32_t TickCount() = 0;
  virtual void Sleep(std::uint32_t milliseconds) = 0;
};

}  // namespace Service
