#include "foundation/path/term_service.h"

namespace Path {

bool IsTermServiceEnabled(ITermService& service) {
  std::uint32_t startType = 0;
  return service.QueryStartType(startType) && startType <= 3;
}

bool WaitForTermServiceRunning(std::uint32_t seconds, ITermService& service) {
  std::uint64_t start = service.NowSeconds();
  for (;;) {
    bool running = false;
    if (!service.QueryRunning(running)) return false;
    if (running) return true;
    const std::uint64_t now = service.NowSeconds();
    // A clock set back restarts the wait rather than making it endless.
    if (now < start) start = now;
    if (now - start >= seconds) return false;
    service.Sleep(1000);
  }
}

}  // namespace Path
