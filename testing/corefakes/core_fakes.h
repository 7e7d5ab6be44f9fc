// Scripted stand-ins for the system services of the provider's core. Under Wine session
// registration always works, the Remote Desktop service cannot be made to fail or start late,
// the Windows version is fixed per program and a hook cannot be made to fail: these fakes play
// each of those answers. They are used on the thread that owns the core.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "credentialprovider/platform/session_notification.h"
#include "credentialprovider/platform/window_hooks.h"
#include "credentialprovider/platform/windows_version.h"
#include "foundation/path/term_service.h"

namespace CoreFakes {

class CFakeSessionNotification final : public CredentialProvider::ISessionNotification {
 public:
  // The answers of the next registrations, in order; once they are used up, success.
  std::deque<bool> answers;
  std::vector<HWND> registered;  // every attempt, in order
  std::vector<HWND> unregistered;
  // For each unregistration: whether its window still existed then.
  std::vector<bool> unregisteredWhileWindowExisted;

  bool Register(HWND window) override;
  void Unregister(HWND window) override;
};

// The service's configuration and state, and a clock that the test moves.
class CFakeTermService final : public Path::ITermService {
 public:
  bool startTypeQueryWorks = true;
  std::uint32_t startType = 3;  // on demand: enabled
  // Queries of the running state answer "not running" this many times, then "running"; -1
  // never runs.
  int runningAfterQueries = 0;
  bool runningQueryWorks = true;
  // The clock advances by this much at every reading.
  std::uint64_t secondsPerReading = 0;

  int startTypeQueries = 0;
  int runningQueries = 0;
  std::uint64_t now = 1000000;

  bool QueryStartType(std::uint32_t& type) override;
  bool QueryRunning(bool& running) override;
  void Sleep(std::uint32_t) override {}
  std::uint64_t NowSeconds() override;
};

class CFakeWindowsVersion final : public CredentialProvider::IWindowsVersion {
 public:
  bool windows8OrLater = true;
  bool IsWindows8OrLater() override { return windows8OrLater; }
};

// Sets real hooks, except for the types the test makes fail; counts every attempt by type.
class CFakeWindowHooks final : public CredentialProvider::IWindowHooks {
 public:
  std::map<int, bool> fails;
  std::map<int, int> attempts;
  HHOOK SetHook(int type, HOOKPROC procedure, HINSTANCE module, DWORD threadId) override;
};

}  // namespace CoreFakes
