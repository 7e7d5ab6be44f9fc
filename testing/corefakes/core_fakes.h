// Scripted stand-ins for the system services of the provider's core. Under Wine the Windows
// version is fixed per program and a hook cannot be made to fail: these fakes play each of
// those answers (the session services' fakes are in testing/sessionfakes). They are used on
// the thread that owns the core.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <vector>

#include "credentialprovider/platform/window_hooks.h"
#include "credentialprovider/platform/windows_version.h"

namespace CoreFakes {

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
