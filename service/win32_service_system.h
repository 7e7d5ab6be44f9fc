// The launcher's view of Windows, for real: the service control manager, Remote Desktop
// Services tokens, user environments and CreateProcessAsUserA.
#pragma once

#include <windows.h>

#include <atomic>

#include "service/service_system.h"

namespace Service {

class CWin32ServiceSystem final : public ISystem {
 public:
  // The handle RegisterServiceCtrlHandlerExA gave; status reports go nowhere without one. The
  // control handler may report from the dispatcher's thread while it is being set.
  void SetStatusHandle(SERVICE_STATUS_HANDLE handle) { m_statusHandle.store(handle); }

  bool SetStatus(const ServiceStatus& status) override;
  bool QueryUserToken(std::uint32_t session, SystemHandle* token) override;
  bool DuplicatePrimaryToken(SystemHandle token, SystemHandle* primary) override;
  bool SetUiAccess(SystemHandle token, std::uint32_t uiAccess) override;
  bool CreateEnvironment(SystemHandle token, void** environment) override;
  void DestroyEnvironment(void* environment) override;
  std::uint32_t CreateProcessAsUser(SystemHandle token, const std::string& application, std::string& commandLine,
                                    void* environment, SystemHandle* process, SystemHandle* thread) override;
  void CloseHandle(SystemHandle handle) override;
  bool FileExists(const std::string& path) override;
  std::uint32_t TickCount() override;
  void Sleep(std::uint32_t milliseconds) override;

 private:
  std::atomic<SERVICE_STATUS_HANDLE> m_statusHandle{nullptr};
};

// The folder of this process's program file, with a trailing backslash; empty when it cannot
// be read whole.
std::string OwnProgramFolder();

}  // namespace Service
