#include "foundation/event/usb_change_receive_wnd.h"

namespace UI {

namespace {

WndEvent::CParam ReceiverOf(HWND window, int sendFlag) {
  return WndEvent::CParam(reinterpret_cast<WndEvent::WindowHandle>(window),
                          CUsbEnumeratorTaskThreadChangeReceiveWnd::kChangeMessage, sendFlag);
}

}  // namespace

CUsbEnumeratorTaskThreadChangeReceiveWnd* CUsbEnumeratorTaskThreadChangeReceiveWnd::Create(
    USB::CEnumeratorTaskThread* thread, int sendFlag, int registerFlag, HWND parent) {
  auto* window = new CUsbEnumeratorTaskThreadChangeReceiveWnd();
  if (!window->CDeviceChangeReceiveWnd::Create(registerFlag, parent)) {
    window->PostNcDestroy();
    return nullptr;
  }
  window->m_thread = thread;
  window->Event::CEventTarget<IDeviceChangeReceiveWndEventListener>::AppendListener(window);
  if (thread != nullptr) {
    try {
      thread->AddReceiver(ReceiverOf(window->Handle(), sendFlag));
    } catch (...) {
      // Not subscribed: no window may stay behind that the thread does not know of.
      window->m_thread = nullptr;
      ::DestroyWindow(window->Handle());
      throw;
    }
    window->m_sendFlag = sendFlag;
  }
  return window;
}

void CUsbEnumeratorTaskThreadChangeReceiveWnd::OnDeviceChange(std::uint32_t, std::uintptr_t) {
  if (m_thread != nullptr) m_thread->RequestEnumerate();
}

bool CUsbEnumeratorTaskThreadChangeReceiveWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                                             LRESULT& result) {
  if (message == kChangeMessage) {
    Event::CEventTarget<IUsbEnumeratorTaskThreadChangeReceiveWndEventListener>::Fire(CEventUsbChange());
    result = 0;
    return true;
  }
  if (message == WM_DESTROY && m_thread != nullptr) {
    m_thread->RemoveReceiver(ReceiverOf(Handle(), m_sendFlag));
    m_thread = nullptr;
    return false;  // and the default destroy handling
  }
  return CDeviceChangeReceiveWnd::HandleMessage(message, wParam, lParam, result);
}

void CUsbEnumeratorTaskThreadChangeReceiveWnd::PostNcDestroy() {
  Event::CEventTarget<IDeviceChangeReceiveWndEventListener>::RemoveListener(this);
  CDeviceChangeReceiveWnd::PostNcDestroy();
}

}  // namespace UI
