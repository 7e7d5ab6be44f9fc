#include "foundation/path/system_helpers.h"

#include "framework/scope_exit.h"

namespace Path {

void ForceForegroundWindow(HWND window, HWND insertAfter) {
  if (!::IsWindow(window)) return;
  const DWORD windowThread = ::GetWindowThreadProcessId(window, nullptr);
  const HWND foreground = ::GetForegroundWindow();
  const DWORD foregroundThread = foreground ? ::GetWindowThreadProcessId(foreground, nullptr) : 0;
  const bool attached = foregroundThread != 0 && foregroundThread != windowThread &&
                        ::AttachThreadInput(windowThread, foregroundThread, TRUE);
  auto detach = Framework::ScopeExit([&] {
    if (attached) ::AttachThreadInput(windowThread, foregroundThread, FALSE);
  });
  DWORD timeout = 0;
  const bool saved = ::SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeout, 0) != FALSE;
  if (saved) ::SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, 0);
  auto restore = Framework::ScopeExit([&] {
    if (saved) ::SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, reinterpret_cast<PVOID>(static_cast<ULONG_PTR>(timeout)), 0);
  });
  ::SetForegroundWindow(window);
  ::SetWindowPos(window, insertAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool IsWow64() {
  using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, PBOOL);
  // Bound once: older systems have no such function at all.
  static const auto isWow64Process = reinterpret_cast<IsWow64ProcessFunction>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32"), "IsWow64Process")));
  if (isWow64Process == nullptr) return false;
  BOOL wow64 = FALSE;
  return isWow64Process(::GetCurrentProcess(), &wow64) && wow64;
}

}  // namespace Path
