// A hidden window that hands the system's device-change notifications to its listeners, on
// the thread that created it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "foundation/event/event_target.h"
#include "framework/handle.h"
#include "framework/window.h"

namespace UI {

class IDeviceChangeReceiveWndEventListener {
 public:
  virtual ~IDeviceChangeReceiveWndEventListener() = default;
  virtual void OnDeviceChange(std::uint32_t eventType, std::uintptr_t eventData) = 0;
};

// Made with new; it deletes itself after its window is gone.
class CDeviceChangeReceiveWnd : public Framework::CWindow,
                                public Event::CEventTarget<IDeviceChangeReceiveWndEventListener> {
 public:
  class CEventDeviceChange : public Event::CEvent<IDeviceChangeReceiveWndEventListener> {
   public:
    CEventDeviceChange(std::uint32_t eventType, std::uintptr_t eventData) noexcept : m_type(eventType), m_data(eventData) {}
    void Call(IDeviceChangeReceiveWndEventListener* listener) const override { listener->OnDeviceChange(m_type, m_data); }

   private:
    std::uint32_t m_type;
    std::uintptr_t m_data;
  };

  CDeviceChangeReceiveWnd() = default;

  // A hidden child of the parent. With register flag 1 the window also asks for the
  // notifications of every device interface; otherwise it hears only what the system
  // broadcasts to all windows. A failed registration is not reported.
  bool Create(int registerFlag, HWND parent);
  bool HasDeviceNotification() const noexcept { return m_notification.IsValid(); }

 protected:
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // Ends the registration and deletes the object.
  void PostNcDestroy() override;

 private:
  Framework::CDeviceNotification m_notification;
};

}  // namespace UI
