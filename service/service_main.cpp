#include "service/service_main.h"

namespace Service {

void ReportStartFailure(ISystem& system, std::uint32_t exitCode) {
  ServiceStatus stopped;
  stopped.serviceType = kServiceType;
  stopped.currentState = kStateStopped;
  stopped.win32ExitCode = exitCode;
  system.SetStatus(stopped);
}

void RunServiceMain(ISystem& system, std::unique_ptr<CLauncherService>& service,
                    const std::function<std::unique_ptr<CLauncherService>()>& makeService,
                    const std::function<bool()>& registerHandler) {
  try {
    service = makeService();
  } catch (...) {
    service.reset();
  }
  try {
    if (!registerHandler()) return;
  } catch (...) {
    return;
  }
  if (!service) {
    ReportStartFailure(system, kErrorExceptionInService);
    return;
  }
  try {
    service->Run();
  } catch (...) {
    ReportStartFailure(system, kErrorExceptionInService);
  }
}

}  // namespace Service
