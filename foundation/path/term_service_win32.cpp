#include <windows.h>

#include <ctime>
#include <vector>

#include "foundation/path/term_service.h"
#include "framework/handle.h"

namespace Path {

namespace {

constexpr char kServiceName[] = "TermService";

Framework::CServiceHandle OpenTermService() {
  Framework::CServiceHandle manager(::OpenSCManagerA(nullptr, SERVICES_ACTIVE_DATABASEA, GENERIC_READ));
  if (!manager) return {};
  return Framework::CServiceHandle(
      ::OpenServiceA(manager.Get(), kServiceName, SERVICE_QUERY_STATUS | SERVICE_QUERY_CONFIG));
}

class CSystemTermService : public ITermService {
 public:
  bool QueryStartType(std::uint32_t& startType) override {
    const Framework::CServiceHandle service = OpenTermService();
    if (!service) return false;
    DWORD needed = 0;
    ::QueryServiceConfigA(service.Get(), nullptr, 0, &needed);
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed == 0) return false;
    std::vector<BYTE> buffer(needed);
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGA*>(buffer.data());
    if (!::QueryServiceConfigA(service.Get(), config, needed, &needed)) return false;
    startType = config->dwStartType;
    return true;
  }
  bool QueryRunning(bool& running) override {
    if (!m_service) m_service = OpenTermService();
    if (!m_service) return false;
    SERVICE_STATUS status = {};
    if (!::QueryServiceStatus(m_service.Get(), &status)) return false;
    running = status.dwCurrentState == SERVICE_RUNNING;
    return true;
  }
  void Sleep(std::uint32_t milliseconds) override { ::Sleep(milliseconds); }
  std::uint64_t NowSeconds() override { return static_cast<std::uint64_t>(std::time(nullptr)); }

 private:
  Framework::CServiceHandle m_service;
};

}  // namespace

bool IsTermServiceEnabled() {
  CSystemTermService service;
  return IsTermServiceEnabled(service);
}

ITermService& SystemTermService() {
  static CSystemTermService service;
  return service;
}

bool WaitForTermServiceRunning(std::uint32_t seconds) {
  // A wait of its own, so that the service handle lives only as long as the wait.
  CSystemTermService service;
  return WaitForTermServiceRunning(seconds, service);
}

}  // namespace Path
