// Window activation and the bitness check, on Windows.
#pragma once

#include <windows.h>

namespace Path {

// Brings the window to the foreground even when another program's window has it: the input
// of the window's thread is joined to the foreground thread's and the foreground-lock time-out
// is set to 0 for the call, both undone on every path. Then the window goes in the z-order
// after the given window (HWND_TOPMOST and the like), without moving, sizing or activating.
// Nothing when the window does not exist.
void ForceForegroundWindow(HWND window, HWND insertAfter);

// True when this 32-bit program runs on 64-bit Windows; false for a 64-bit program, when the
// check is not there or it fails.
bool IsWow64();

}  // namespace Path
