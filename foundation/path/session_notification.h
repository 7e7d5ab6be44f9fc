// The registration of a window for its own session's change notifications
// (WM_WTSSESSION_CHANGE), which the provider's session window and the agent's window both make.
#pragma once

#include <windows.h>

namespace Path {

class ISessionNotification {
 public:
  virtual ~ISessionNotification() = default;
  // WTSRegisterSessionNotification for this session only; false when it failed.
  virtual bool Register(HWND window) = 0;
  virtual void Unregister(HWND window) = 0;
};

// The Remote Desktop Services calls.
ISessionNotification& SystemSessionNotification();

}  // namespace Path
