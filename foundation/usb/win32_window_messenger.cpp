// Notifications to subscribed windows on Windows.
#include <windows.h>

#include "foundation/usb/wnd_event.h"

namespace WndEvent {
namespace {

HWND AsWindow(WindowHandle window) { return reinterpret_cast<HWND>(window); }

class CWin32WindowMessenger final : public IWindowMessenger {
 public:
  bool IsWindow(WindowHandle window) override { return ::IsWindow(AsWindow(window)) != FALSE; }
  void Send(WindowHandle window, std::uint32_t message) override { ::SendMessageA(AsWindow(window), message, 0, 0); }
  void Post(WindowHandle window, std::uint32_t message) override { ::PostMessageA(AsWindow(window), message, 0, 0); }
};

}  // namespace

IWindowMessenger& DefaultWindowMessenger() {
  static CWin32WindowMessenger messenger;
  return messenger;
}

}  // namespace WndEvent
