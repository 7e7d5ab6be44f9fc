#include "service/win32_service_system.h"

#include "foundation/path/module_path.h"
#include "productdata/datafolder/path_text.h"

#include <userenv.h>
#include <wtsapi32.h>

#include <vector>

namespace Service {

bool CWin32ServiceSystem::SetStatus(const ServiceStatus& status) {
  SERVICE_STATUS s{};
  s.dwServiceType = status.serviceType;
  s.dwCurrentState = status.currentState;
  s.dwControlsAccepted = status.controlsAccepted;
  s.dwWin32ExitCode = status.win32ExitCode;
  s.dwServiceSpecificExitCode = status.serviceSpecificExitCode;
  s.dwCheckPoint = status.checkPoint;
  s.dwWaitHint = status.waitHint;
  const SERVICE_STATUS_HANDLE handle = m_statusHandle.load();
  return handle != nullptr && ::SetServiceStatus(handle, &s) != FALSE;
}

bool CWin32ServiceSystem::QueryUserToken(std::uint32_t session, SystemHandle* token) {
  HANDLE h = nullptr;
  if (!::WTSQueryUserToken(session, &h)) return false;
  *token = h;
  return true;
}

bool CWin32ServiceSystem::DuplicatePrimaryToken(SystemHandle token, SystemHandle* primary) {
  HANDLE h = nullptr;
  // Zero asks for the same access as the original token.
  if (!::DuplicateTokenEx(static_cast<HANDLE>(token), 0, nullptr, SecurityImpersonation, TokenPrimary, &h))
    return false;
  *primary = h;
  return true;
}

bool CWin32ServiceSystem::SetUiAccess(SystemHandle token, std::uint32_t uiAccess) {
  DWORD value = uiAccess;
  return ::SetTokenInformation(static_cast<HANDLE>(token), TokenUIAccess, &value, sizeof(value)) != FALSE;
}

bool CWin32ServiceSystem::CreateEnvironment(SystemHandle token, void** environment) {
  return ::CreateEnvironmentBlock(environment, static_cast<HANDLE>(token), FALSE) != FALSE;
}

void CWin32ServiceSystem::DestroyEnvironment(void* environment) { ::DestroyEnvironmentBlock(environment); }

std::uint32_t CWin32ServiceSystem::CreateProcessAsUser(SystemHandle token, const std::string& application,
                                                       std::string& commandLine, void* environment,
                                                       SystemHandle* process, SystemHandle* thread) {
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  // A service's own window station is one that no user sees; the programs exist to be seen (the
  // lock screen, the agent's dialog), so they go to the user's interactive desktop.
  char desktop[] = "winsta0\\default";
  startup.lpDesktop = desktop;
  PROCESS_INFORMATION info{};
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  if (!::CreateProcessAsUserA(static_cast<HANDLE>(token), application.c_str(), line.data(), nullptr, nullptr,
                              FALSE, CREATE_UNICODE_ENVIRONMENT, environment, nullptr, &startup, &info))
    return ::GetLastError();
  *process = info.hProcess;
  *thread = info.hThread;
  return 0;
}

void CWin32ServiceSystem::CloseHandle(SystemHandle handle) { ::CloseHandle(static_cast<HANDLE>(handle)); }

bool CWin32ServiceSystem::FileExists(const std::string& path) {
  return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::uint32_t CWin32ServiceSystem::TickCount() { return ::GetTickCount(); }

void CWin32ServiceSystem::Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

std::string OwnProgramFolder() {
  std::string path;
  if (!Path::GetModulePath(nullptr, path)) return {};
  // The folder as code page 932 splits it: a 0x5C byte may be a trail byte.
  if (FindLastSeparator(path) == std::string::npos) return {};
  return AddTrailingBackslash(GetAncestorFolderPath(path, 1));
}

}  // namespace Service
