// Checks of the Remote Desktop service ("TermService"), which session notifications need.
#pragma once

#include <cstdint>

namespace Path {

// The service manager's answers about the service, and the clock the wait runs by.
class ITermService {
 public:
  virtual ~ITermService() = default;
  // The configured start type (0 boot, 1 system, 2 automatic, 3 on demand, 4 disabled).
  virtual bool QueryStartType(std::uint32_t& startType) = 0;
  // Whether it is running now; false when the query fails.
  virtual bool QueryRunning(bool& running) = 0;
  virtual void Sleep(std::uint32_t milliseconds) = 0;
  // The clock in whole seconds.
  virtual std::uint64_t NowSeconds() = 0;
};

// True when the service may start (start type 0 to 3); false when disabled or on any failure.
bool IsTermServiceEnabled(ITermService& service);
// Queries at once and then once a second until the service runs (true), a query fails
// (false) or the seconds have passed since the start (false). With 0, one query.
bool WaitForTermServiceRunning(std::uint32_t seconds, ITermService& service);

#ifdef _WIN32
// The same through the service manager.
bool IsTermServiceEnabled();
bool WaitForTermServiceRunning(std::uint32_t seconds);
// The service manager's answers for callers that ask step by step (a wait driven by a timer).
// One per process, used from one thread at a time.
ITermService& SystemTermService();
#endif

}  // namespace Path
