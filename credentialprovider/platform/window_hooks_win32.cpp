#include "credentialprovider/platform/window_hooks.h"

namespace CredentialProvider {

namespace {

class CSystemWindowHooks final : public IWindowHooks {
 public:
  HHOOK SetHook(int type, HOOKPROC procedure, HINSTANCE module, DWORD threadId) override {
    return ::SetWindowsHookExA(type, procedure, module, threadId);
  }
};

}  // namespace

IWindowHooks& SystemWindowHooks() {
  static CSystemWindowHooks hooks;
  return hooks;
}

}  // namespace CredentialProvider
