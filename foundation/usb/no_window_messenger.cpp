// Off Windows there are no windows to tell.
#include "foundation/usb/wnd_event.h"

namespace WndEvent {
namespace {

class CNoWindowMessenger final : public IWindowMessenger {
 public:
  bool IsWindow(WindowHandle) override { return false; }
  void Send(WindowHandle, std::uint32_t) override {}
  void Post(WindowHandle, std::uint32_t) override {}
};

}  // namespace

IWindowMessenger& DefaultWindowMessenger() {
  static CNoWindowMessenger messenger;
  return messenger;
}

}  // namespace WndEvent
