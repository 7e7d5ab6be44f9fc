// VessaSrv.exe: the service "VessaProSrv". It starts the lock program and the session agent in
// every session at logon and applies hand-over settings once at its start.
#include <windows.h>
#include <wtsapi32.h>

#include <clocale>
#include <cstring>
#include <memory>

#include "productdata/datafolder/path_mgr.h"
#include "productdata/startup/startup_import.h"
#include "service/launcher_service.h"
#include "service/win32_service_system.h"

namespace {

Service::CWin32ServiceSystem g_system;
std::unique_ptr<Service::CLauncherService> g_service;
char g_serviceName[512];

DWORD WINAPI ServiceHandlerEx(DWORD control, DWORD eventType, LPVOID eventData, LPVOID) {
  if (!g_service) return NO_ERROR;
  DWORD session = 0;
  if (control == SERVICE_CONTROL_SESSIONCHANGE && eventData != nullptr)
    session = static_cast<const WTSSESSION_NOTIFICATION*>(eventData)->dwSessionId;
  return g_service->HandleControl(control, eventType, session);
}

void WINAPI ServiceMain(DWORD, LPSTR*) {
  try {
    const SERVICE_STATUS_HANDLE handle = ::RegisterServiceCtrlHandlerExA(Service::kServiceName, ServiceHandlerEx, nullptr);
    if (handle == nullptr) return;
    g_system.SetStatusHandle(handle);
    Service::LauncherPaths paths{Service::OwnProgramFolder(), CQuorvelPathMgr().GetDataFolderPath() + "\\"};
    g_service = std::make_unique<Service::CLauncherService>(g_system, paths, [] { Quorvel::Startup::RunServiceStartupImport(); });
    g_service->Run();
  } catch (...) {
  }
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  std::strncpy(g_serviceName, Service::kServiceName, sizeof(g_serviceName) - 1);
  SERVICE_TABLE_ENTRYA table[] = {{g_serviceName, ServiceMain}, {nullptr, nullptr}};
  ::StartServiceCtrlDispatcherA(table);
  return 0;
}
