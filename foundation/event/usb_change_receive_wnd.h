// The window that joins device changes to the USB enumerator thread: any device change asks
// the thread to rescan, and every changed device list the thread reports reaches this
// window's own listeners on the window's thread.
#pragma once

#include "foundation/event/device_change_receive_wnd.h"
#include "foundation/usb/enumerator_task_thread.h"

namespace UI {

class IUsbEnumeratorTaskThreadChangeReceiveWndEventListener {
 public:
  virtual ~IUsbEnumeratorTaskThreadChangeReceiveWndEventListener() = default;
  virtual void OnUsbChange() = 0;
};

class CUsbEnumeratorTaskThreadChangeReceiveWnd
    : public CDeviceChangeReceiveWnd,
      public Event::CEventTarget<IUsbEnumeratorTaskThreadChangeReceiveWndEventListener>,
      public IDeviceChangeReceiveWndEventListener {
 public:
  class CEventUsbChange : public Event::CEvent<IUsbEnumeratorTaskThreadChangeReceiveWndEventListener> {
   public:
    void Call(IUsbEnumeratorTaskThreadChangeReceiveWndEventListener* listener) const override { listener->OnUsbChange(); }
  };

  // The message the enumerator thread notifies the window with (WM_APP+1).
  static constexpr UINT kChangeMessage = 0x8001;

  // Makes the window and subscribes it to the thread (when one is given) with the send flag
  // (1: the thread sends, otherwise it posts). Answers none when the window cannot be made.
  // The window deletes itself when destroyed; the thread must outlive it.
  static CUsbEnumeratorTaskThreadChangeReceiveWnd* Create(USB::CEnumeratorTaskThread* thread, int sendFlag,
                                                          int registerFlag, HWND parent);

  using Event::CEventTarget<IDeviceChangeReceiveWndEventListener>::AddListener;
  using Event::CEventTarget<IDeviceChangeReceiveWndEventListener>::RemoveListener;
  using Event::CEventTarget<IUsbEnumeratorTaskThreadChangeReceiveWndEventListener>::AddListener;
  using Event::CEventTarget<IUsbEnumeratorTaskThreadChangeReceiveWndEventListener>::RemoveListener;

  // Its own device-change listener: whatever changed, the thread rescans.
  void OnDeviceChange(std::uint32_t eventType, std::uintptr_t eventData) override;

 protected:
  CUsbEnumeratorTaskThreadChangeReceiveWnd() = default;
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void PostNcDestroy() override;

 private:
  USB::CEnumeratorTaskThread* m_thread = nullptr;
  int m_sendFlag = 0;
};

}  // namespace UI
