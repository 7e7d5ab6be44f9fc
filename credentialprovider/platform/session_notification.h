// Registration of a window for the session-change notifications of its own session.
#pragma once

#include <windows.h>

namespace CredentialProvider {

class ISessionNotification {
 public:
  virtual ~ISessionNotification() = default;
  // WTSRegisterSessionNotification for this session only; false when it failed.
  virtual bool Register(HWND window) = 0;
  virtual void Unregister(HWND window) = 0;
};

// The Remote Desktop Services calls.
ISessionNotification& SystemSessionNotification();

}  // namespace CredentialProvider
