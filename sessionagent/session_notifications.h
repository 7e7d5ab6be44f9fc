// The registration of a window for its session's change notifications (WM_WTSSESSION_CHANGE),
// behind a seam.
#pragma once

#include <windows.h>

namespace CredentialProviderUI {

class ISessionNotifications {
 public:
  virtual ~ISessionNotifications() = default;
  // WTSRegisterSessionNotification for this session only; true on success.
  virtual bool Register(HWND window) = 0;
  virtual void Unregister(HWND window) = 0;
};

ISessionNotifications& SystemSessionNotifications();

}  // namespace CredentialProviderUI
