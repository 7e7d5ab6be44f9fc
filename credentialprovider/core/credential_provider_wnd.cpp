#include "credentialprovider/core/credential_provider_wnd.h"

#include <wtsapi32.h>

#include <memory>

#include "credentialprovider/platform/platform.h"

namespace CredentialProvider {

CCredentialProviderWnd* CCredentialProviderWnd::Create(ICredentialProviderWndEventListener* listener, HWND parent) {
  return Create(listener, parent, *Platform().sessionNotification, *Platform().termService);
}

CCredentialProviderWnd* CCredentialProviderWnd::Create(ICredentialProviderWndEventListener* listener, HWND parent,
                                                       Path::ISessionNotification& notification,
                                                       Path::ITermService& termService) {
  std::unique_ptr<CCredentialProviderWnd> made(new CCredentialProviderWnd(notification, termService));
  const RECT rect = {-1, -1, 1, 1};
  if (!made->CWindow::Create(nullptr, nullptr, 0, rect, parent, 0)) return nullptr;
  // From here on the window deletes itself when it is destroyed.
  CCredentialProviderWnd* const window = made.release();
  try {
    window->AppendListener(listener);
  } catch (...) {
    ::DestroyWindow(window->Handle());
    throw;
  }
  window->RegisterForSessionChanges();
  return window;
}

void CCredentialProviderWnd::RegisterForSessionChanges() {
  if (m_notification.Register(Handle())) return;
  // Registration needs the Remote Desktop service; while Windows starts it may not run yet.
  // Waiting for it here would freeze the logon screen, so the window asks once a second.
  if (!Path::IsTermServiceEnabled(m_termService)) return;
  m_waitStart = m_termService.NowSeconds();
  if (CheckServiceOnce()) return;
  m_serviceWait.Set(Handle(), kServiceWaitTimer, 1000);
}

bool CCredentialProviderWnd::CheckServiceOnce() {
  bool running = false;
  if (!m_termService.QueryRunning(running)) return true;
  if (running) {
    // The second and last attempt; its answer changes nothing.
    m_notification.Register(Handle());
    return true;
  }
  const std::uint64_t now = m_termService.NowSeconds();
  // A clock set back restarts the wait rather than making it endless.
  if (now < m_waitStart) m_waitStart = now;
  return now - m_waitStart >= kServiceWaitSeconds;
}

bool CCredentialProviderWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_WTSSESSION_CHANGE:
      result = 0;
      OnSessionChange(wParam, lParam);
      return true;
    case WM_TIMER:
      if (wParam != kServiceWaitTimer || !m_serviceWait) return false;
      if (CheckServiceOnce()) m_serviceWait.Reset();
      result = 0;
      return true;
    case WM_DESTROY:
      // While the window still exists: afterwards the system has nothing to unregister.
      m_serviceWait.Reset();
      m_notification.Unregister(Handle());
      return false;
    default:
      return false;
  }
}

void CCredentialProviderWnd::OnSessionChange(WPARAM code, LPARAM sessionId) {
  // The listeners get a pointer to this copy, valid during their call.
  const DWORD id = static_cast<DWORD>(sessionId);
  switch (code) {
    case WTS_CONSOLE_CONNECT:
    case WTS_REMOTE_CONNECT:
      Fire(CEventSessionConnect(&id));
      break;
    case WTS_CONSOLE_DISCONNECT:
    case WTS_REMOTE_DISCONNECT:
      Fire(CEventSessionDisconnect(&id));
      break;
    default:
      // Logon, logoff, lock, unlock and remote control change nothing here.
      break;
  }
}

void CCredentialProviderWnd::PostNcDestroy() { delete this; }

}  // namespace CredentialProvider
