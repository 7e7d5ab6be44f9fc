#include "credentialprovider/core/core_message_wnd.h"

#include <memory>

namespace CredentialProvider {

CCoreMessageWnd* CCoreMessageWnd::Create(ICoreMessageHandler& handler) {
  std::unique_ptr<CCoreMessageWnd> made(new CCoreMessageWnd(handler));
  const RECT rect = {0, 0, 0, 0};
  if (!made->CreateEx(0, nullptr, nullptr, 0, rect, HWND_MESSAGE, 0)) return nullptr;
  return made.release();
}

bool CCoreMessageWnd::Post(HWND window, WPARAM what) noexcept {
  return window != nullptr && ::PostMessageA(window, kMessage, what, 0) != FALSE;
}

bool CCoreMessageWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  if (message != kMessage) return false;
  result = 0;
  if (m_handler == nullptr) return true;
  // The handler may destroy this window, and with it this object: nothing after the call.
  if (wParam == kGesture) {
    m_handler->OnGesturePosted();
  } else if (wParam == kStopAll) {
    m_handler->OnStopAllPosted();
  }
  return true;
}

}  // namespace CredentialProvider
