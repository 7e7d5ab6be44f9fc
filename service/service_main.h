// The body of the service's ServiceMain, free of Windows so that its order is tested: the
// service object exists before its control handler can be called, and a start that throws ends
// with a stopped report that carries an error, instead of leaving the service control manager
// to wait out its time-out.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "service/launcher_service.h"
#include "service/service_system.h"

namespace Service {

// Reports the service stopped with `exitCode`, without a service object.
void ReportStartFailure(ISystem& system, std::uint32_t exitCode);

// Makes the service into `service` (kept by the caller: the service lives on after
// ServiceMain returns), then registers the control handler (false: it cannot be registered, and
// nothing can be reported), then runs the start.
void RunServiceMain(ISystem& system, std::unique_ptr<CLauncherService>& service,
                    const std::function<std::unique_ptr<CLauncherService>()>& makeService,
                    const std::function<bool()>& registerHandler);

}  // namespace Service
