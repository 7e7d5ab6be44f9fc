#include "sessionagent/session_notifications.h"

#include <wtsapi32.h>

namespace CredentialProviderUI {
namespace {

class CSystemSessionNotifications : public ISessionNotifications {
 public:
  bool Register(HWND window) override {
    return ::WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION) != FALSE;
  }
  void Unregister(HWND window) override { ::WTSUnRegisterSessionNotification(window); }
};

}  // namespace

ISessionNotifications& SystemSessionNotifications() {
  static CSystemSessionNotifications notifications;
  return notifications;
}

}  // namespace CredentialProviderUI
