#include "foundation/path/session_notification.h"

#include <wtsapi32.h>

namespace Path {
namespace {

class CSystemSessionNotification final : public ISessionNotification {
 public:
  bool Register(HWND window) override {
    return ::WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION) != FALSE;
  }
  void Unregister(HWND window) override { ::WTSUnRegisterSessionNotification(window); }
};

}  // namespace

ISessionNotification& SystemSessionNotification() {
  static CSystemSessionNotification notification;
  return notification;
}

}  // namespace Path
