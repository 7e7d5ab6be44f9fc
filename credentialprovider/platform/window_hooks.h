// Setting window hooks: the provider's mouse hook and the core's message hook.
#pragma once

#include <windows.h>

namespace CredentialProvider {

class IWindowHooks {
 public:
  virtual ~IWindowHooks() = default;
  // SetWindowsHookExA; NULL when the system refuses. The hook is removed with
  // UnhookWindowsHookEx.
  virtual HHOOK SetHook(int type, HOOKPROC procedure, HINSTANCE module, DWORD threadId) = 0;
};

IWindowHooks& SystemWindowHooks();

}  // namespace CredentialProvider
