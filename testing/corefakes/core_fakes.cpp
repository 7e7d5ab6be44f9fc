#include "testing/corefakes/core_fakes.h"

namespace CoreFakes {

HHOOK CFakeWindowHooks::SetHook(int type, HOOKPROC procedure, HINSTANCE module, DWORD threadId) {
  ++attempts[type];
  const auto it = fails.find(type);
  if (it != fails.end() && it->second) return nullptr;
  return ::SetWindowsHookExA(type, procedure, module, threadId);
}

}  // namespace CoreFakes
