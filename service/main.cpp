// VessaSrv.exe: the service "VessaProSrv". It starts the lock program and the session agent in
// every session at logon and applies hand-over settings once at its start.
#include <windows.h>
#include <wtsapi32.h>

#include <clocale>
#include <cstring>
#include <memory>

#include "productdata/startup/startup_import.h"
#include "service/launcher_service.h"
#include "service/service_main.h"
#include "service/win32_service_system.h"

namespace {

Service::CWin32ServiceSystem g_system;
// Made before the control handler is registered, and never replaced after: the handler, on the
// dispatcher's thread, only ever sees it whole.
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
  Service::RunServiceMain(
      g_system, g_service,
      [] {
        return std::make_unique<Service::CLauncherService>(g_system, Service::ProductPaths(Service::OwnProgramFolder()),
                                                           [] { Quorvel::Startup::RunServiceStartupImport(); });
      },
      [] {
        const SERVICE_STATUS_HANDLE handle =
            ::RegisterServiceCtrlHandlerExA(Service::kServiceName, ServiceHandlerEx, nullptr);
        if (handle == nullptr) return false;
        g_system.SetStatusHandle(handle);
        return true;
      });
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  std::strncpy(g_serviceName, Service::kServiceName, sizeof(g_serviceName) - 1);
  SERVICE_TABLE_ENTRYA table[] = {{g_serviceName, ServiceMain}, {nullptr, nullptr}};
  ::StartServiceCtrlDispatcherA(table);
  return 0;
}
