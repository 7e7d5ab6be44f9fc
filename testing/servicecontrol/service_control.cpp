// Sends one control code to a service: `service_control <name> <code>`. Wine's `sc control` is
// not implemented, and the launcher service stops only on the product's own control 128.
// Exit code 0 when the service took the control, else the Windows error.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: service_control <service name> <control code>\n");
    return 87;
  }
  SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
  if (manager == nullptr) return static_cast<int>(GetLastError());
  SC_HANDLE service = OpenServiceA(manager, argv[1], SERVICE_USER_DEFINED_CONTROL | SERVICE_STOP | SERVICE_QUERY_STATUS);
  if (service == nullptr) {
    const DWORD error = GetLastError();
    CloseServiceHandle(manager);
    return static_cast<int>(error);
  }
  SERVICE_STATUS status{};
  const DWORD code = std::strtoul(argv[2], nullptr, 10);
  const DWORD error = ControlService(service, code, &status) ? 0 : GetLastError();
  CloseServiceHandle(service);
  CloseServiceHandle(manager);
  return static_cast<int>(error);
}
