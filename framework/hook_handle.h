// The owner of a window hook: unhooked when the owner lets go of it, in the style of the
// handle owners of framework/handle.h.
#pragma once

#include <windows.h>

#include "framework/handle.h"

namespace Framework {

// A hook set with SetWindowsHookEx. A thread hook must be removed while its thread still runs.
struct HookTraits {
  using Type = HHOOK;
  static Type Invalid() noexcept { return nullptr; }
  static bool IsValid(Type h) noexcept { return h != nullptr; }
  static void Close(Type h) noexcept { ::UnhookWindowsHookEx(h); }
};
using CHookHandle = CUniqueHandle<HookTraits>;

}  // namespace Framework
