#include "credentialprovider/core/core_gesture.h"

#include <atomic>

#include "credentialprovider/core/core_message_wnd.h"

namespace CredentialProvider::Gesture {

namespace {

std::atomic<HWND> g_window{nullptr};

}  // namespace

void PublishWindow(HWND window) noexcept { g_window.store(window); }

HWND PublishedWindow() noexcept { return g_window.load(); }

void PostIfGesture(WPARAM message, LPARAM hookData) noexcept {
  if (message != WM_LBUTTONDOWN || hookData == 0) return;
  // The key states of the thread that took the click, as they were when it took it.
  if (::GetKeyState(VK_SHIFT) >= 0 || ::GetKeyState(VK_CONTROL) >= 0) return;
  CCoreMessageWnd::Post(g_window.load(), CCoreMessageWnd::kGesture);
}

}  // namespace CredentialProvider::Gesture
