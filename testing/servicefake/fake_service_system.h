// A scripted stand-in for the launcher's view of Windows. It records every call in order,
// hands out numbered handles and counts which of them are still open, and runs a fake clock
// that only Sleep moves forward.
#pragma once

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "service/service_system.h"

namespace Testing {

struct LaunchRecord {
  std::string application;
  std::string commandLine;
  bool uiAccessSet = false;
  void* environment = nullptr;
};

class CFakeServiceSystem final : public Service::ISystem {
 public:
  // Script.
  bool setStatusResult = true;
  std::deque<bool> setStatusResults;  // consumed first, then setStatusResult
  bool hasUserToken = true;
  bool duplicateSucceeds = true;
  bool environmentSucceeds = true;
  std::deque<std::uint32_t> createProcessErrors;  // consumed per try; empty means success
  std::set<std::string> existingFiles;
  std::uint32_t clock = 5000;

  // Observations.
  std::vector<Service::ServiceStatus> statuses;
  std::vector<std::string> calls;
  std::vector<LaunchRecord> launches;  // every CreateProcessAsUser try
  std::vector<std::uint32_t> sleeps;
  std::set<void*> openHandles;
  int environmentsOpen = 0;

  bool SetStatus(const Service::ServiceStatus& status) override;
  bool QueryUserToken(std::uint32_t session, Service::SystemHandle* token) override;
  bool DuplicatePrimaryToken(Service::SystemHandle token, Service::SystemHandle* primary) override;
  bool SetUiAccess(Service::SystemHandle token, std::uint32_t uiAccess) override;
  bool CreateEnvironment(Service::SystemHandle token, void** environment) override;
  void DestroyEnvironment(void* environment) override;
  std::uint32_t CreateProcessAsUser(Service::SystemHandle token, const std::string& application,
                                    std::string& commandLine, void* environment, Service::SystemHandle* process,
                                    Service::SystemHandle* thread) override;
  void CloseHandle(Service::SystemHandle handle) override;
  bool FileExists(const std::string& path) override;
  std::uint32_t TickCount() override { return clock; }
  void Sleep(std::uint32_t milliseconds) override;

 private:
  Service::SystemHandle NewHandle();
  std::uintptr_t m_nextHandle = 0x100;
  std::set<void*> m_uiAccessTokens;
};

}  // namespace Testing
