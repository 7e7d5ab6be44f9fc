// The Ctrl+Shift+click gesture as the provider's global mouse hook sees it, on whatever thread
// took the click. The hook only looks and posts: the core checks whether key sign-in is enabled
// and tells its listeners on its own thread, so no listener ever runs inside a hook and a click
// on a dialog never makes that dialog's thread wait for itself.
#pragma once

#include <windows.h>

namespace CredentialProvider::Gesture {

// The core's message window that gestures go to; none while the core has none.
void PublishWindow(HWND window) noexcept;
HWND PublishedWindow() noexcept;

// A left button press with hook data, while this thread sees Ctrl and Shift held, is posted
// to the published window. Any thread; never throws.
void PostIfGesture(WPARAM message, LPARAM hookData) noexcept;

}  // namespace CredentialProvider::Gesture
