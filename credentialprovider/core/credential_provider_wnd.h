// The session window: a hidden window of the logon UI's thread that registers for the
// session-change notifications of its own session and tells its listeners (the core) when the
// session is connected to or disconnected from the console or a remote connection.
#pragma once

#include <windows.h>

#include <cstdint>

#include "foundation/path/session_notification.h"
#include "foundation/event/event_target.h"
#include "foundation/path/term_service.h"
#include "framework/timer_handle.h"
#include "framework/window.h"

namespace CredentialProvider {

class ICredentialProviderWndEventListener {
 public:
  virtual ~ICredentialProviderWndEventListener() = default;
  // The pointer is valid during the call only.
  virtual void OnSessionDisconnect(const DWORD* sessionId) = 0;
  virtual void OnSessionConnect(const DWORD* sessionId) = 0;
};

// Made by Create; it deletes itself when its window is destroyed.
class CCredentialProviderWnd : public Framework::CWindow,
                               public Event::CEventTarget<ICredentialProviderWndEventListener> {
 public:
  class CEventSessionConnect : public Event::CEvent<ICredentialProviderWndEventListener> {
   public:
    explicit CEventSessionConnect(const DWORD* sessionId) noexcept : m_sessionId(sessionId) {}
    void Call(ICredentialProviderWndEventListener* listener) const override { listener->OnSessionConnect(m_sessionId); }

   private:
    const DWORD* m_sessionId;
  };

  class CEventSessionDisconnect : public Event::CEvent<ICredentialProviderWndEventListener> {
   public:
    explicit CEventSessionDisconnect(const DWORD* sessionId) noexcept : m_sessionId(sessionId) {}
    void Call(ICredentialProviderWndEventListener* listener) const override {
      listener->OnSessionDisconnect(m_sessionId);
    }

   private:
    const DWORD* m_sessionId;
  };

  // Seconds the window waits for the Remote Desktop service before it gives up registering.
  static constexpr std::uint32_t kServiceWaitSeconds = 1000;
  static constexpr UINT_PTR kServiceWaitTimer = 1;

  // A hidden child of the parent with the listener (a null one is not kept), registered for the
  // session's notifications. When that registration fails while the Remote Desktop service is
  // enabled, it registers once more as soon as the service runs, asking the service once now
  // and then once a second, without blocking the thread. None when the window cannot be made:
  // nothing is registered then and the listener is not kept. The window is returned whether or
  // not a registration worked.
  static CCredentialProviderWnd* Create(ICredentialProviderWndEventListener* listener, HWND parent);
  static CCredentialProviderWnd* Create(ICredentialProviderWndEventListener* listener, HWND parent,
                                        Path::ISessionNotification& notification, Path::ITermService& termService);

  using Event::CEventTarget<ICredentialProviderWndEventListener>::RemoveListener;

 protected:
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void PostNcDestroy() override;

 private:
  CCredentialProviderWnd(Path::ISessionNotification& notification, Path::ITermService& termService) noexcept
      : m_notification(notification), m_termService(termService) {}

  void RegisterForSessionChanges();
  // One look at the service during the wait: true when the wait is over (registered, or given up).
  bool CheckServiceOnce();
  void OnSessionChange(WPARAM code, LPARAM sessionId);

  Path::ISessionNotification& m_notification;
  Path::ITermService& m_termService;
  Framework::CWindowTimer m_serviceWait;
  std::uint64_t m_waitStart = 0;
};

}  // namespace CredentialProvider
