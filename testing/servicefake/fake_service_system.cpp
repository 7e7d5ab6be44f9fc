#include "testing/servicefake/fake_service_system.h"

namespace Testing {

Service::SystemHandle CFakeServiceSystem::NewHandle() {
  auto* h = reinterpret_cast<Service::SystemHandle>(m_nextHandle);
  m_nextHandle += 4;
  openHandles.insert(h);
  return h;
}

bool CFakeServiceSystem::SetStatus(const Service::ServiceStatus& status) {
  statuses.push_back(status);
  calls.push_back("SetStatus");
  if (!setStatusResults.empty()) {
    const bool r = setStatusResults.front();
    setStatusResults.pop_front();
    return r;
  }
  return setStatusResult;
}

bool CFakeServiceSystem::QueryUserToken(std::uint32_t session, Service::SystemHandle* token) {
  calls.push_back("QueryUserToken " + std::to_string(session));
  if (!hasUserToken) return false;
  *token = NewHandle();
  return true;
}

bool CFakeServiceSystem::DuplicatePrimaryToken(Service::SystemHandle token, Service::SystemHandle* primary) {
  calls.push_back("DuplicatePrimaryToken");
  if (openHandles.count(token) == 0) return false;
  if (!duplicateSucceeds) return false;
  *primary = NewHandle();
  return true;
}

bool CFakeServiceSystem::SetUiAccess(Service::SystemHandle token, std::uint32_t uiAccess) {
  calls.push_back("SetUiAccess " + std::to_string(uiAccess));
  if (uiAccess == 1) m_uiAccessTokens.insert(token);
  return true;
}

bool CFakeServiceSystem::CreateEnvironment(Service::SystemHandle, void** environment) {
  calls.push_back("CreateEnvironment");
  if (!environmentSucceeds) return false;
  *environment = NewHandle();
  openHandles.erase(*environment);
  ++environmentsOpen;
  return true;
}

void CFakeServiceSystem::DestroyEnvironment(void*) {
  calls.push_back("DestroyEnvironment");
  --environmentsOpen;
}

std::uint32_t CFakeServiceSystem::CreateProcessAsUser(Service::SystemHandle token, const std::string& application,
                                                      std::string& commandLine, void* environment,
                                                      Service::SystemHandle* process, Service::SystemHandle* thread) {
  calls.push_back("CreateProcessAsUser " + application);
  launches.push_back({application, commandLine, m_uiAccessTokens.count(token) != 0, environment});
  if (!createProcessErrors.empty()) {
    const std::uint32_t error = createProcessErrors.front();
    createProcessErrors.pop_front();
    if (error != 0) return error;
  }
  *process = NewHandle();
  *thread = NewHandle();
  return 0;
}

void CFakeServiceSystem::CloseHandle(Service::SystemHandle handle) {
  calls.push_back("CloseHandle");
  openHandles.erase(handle);
}

bool CFakeServiceSystem::FileExists(const std::string& path) { return existingFiles.count(path) != 0; }

void CFakeServiceSystem::Sleep(std::uint32_t milliseconds) {
  sleeps.push_back(milliseconds);
  clock += milliseconds;
}

}  // namespace Testing
