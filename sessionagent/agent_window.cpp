#include "sessionagent/agent_window.h"

#include <wtsapi32.h>

#include <utility>

#include "framework/scope_exit.h"

namespace CredentialProviderUI {

using Quorvel::CredentialProviderUICommand::CInputPasswordParamW;

CCredentialProviderUIWnd::CCredentialProviderUIWnd(ICore& core, Path::ISessionNotification& sessions,
                                                   Path::ITermService* termService)
    : m_core(core), m_sessions(sessions), m_termService(termService) {
  m_charSet = Framework::CharSet::Wide;
}

void CCredentialProviderUIWnd::RegisterSessionNotification() {
  if (m_sessions.Register(Handle())) {
    m_registered = true;
    return;
  }
  // Early in a session the Remote Desktop service may not run yet.
  const bool enabled = m_termService ? Path::IsTermServiceEnabled(*m_termService) : Path::IsTermServiceEnabled();
  if (!enabled) return;
  const bool running = m_termService ? Path::WaitForTermServiceRunning(kTermServiceWaitSeconds, *m_termService)
                                     : Path::WaitForTermServiceRunning(kTermServiceWaitSeconds);
  if (running) m_registered = m_sessions.Register(Handle());
}

void CCredentialProviderUIWnd::OnShowInputPassword(const CInputPasswordParamW& request) {
  try {
    // The copy holds the mode and every user's account, display name and user value.
    Queue(COrder{false, request});
  } catch (...) {
    // Without memory for the copy the order is dropped, as one for a busy agent is.
  }
}

void CCredentialProviderUIWnd::OnCancelInputPassword() {
  try {
    Queue(COrder{true, {}});
  } catch (...) {
  }
}

void CCredentialProviderUIWnd::Queue(COrder order) {
  std::lock_guard lock(m_ordersLock);
  if (m_postTarget == nullptr) return;
  m_orders.push_back(std::move(order));
  ::PostMessageW(m_postTarget, kOrdersWaiting, 0, 0);
}

std::optional<CCredentialProviderUIWnd::COrder> CCredentialProviderUIWnd::TakeOrder() {
  std::lock_guard lock(m_ordersLock);
  if (m_orders.empty()) return std::nullopt;
  std::optional<COrder> order(std::move(m_orders.front()));
  m_orders.pop_front();
  return order;
}

bool CCredentialProviderUIWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  switch (message) {
    case WM_CREATE: {
      std::lock_guard lock(m_ordersLock);
      m_postTarget = Handle();
      return false;
    }
    case WM_WTSSESSION_CHANGE:
      OnWtsSessionChange(wParam);
      result = 0;
      return true;
    case kOrdersWaiting:
      // Whatever the message says, only the queue is read.
      result = 0;
      if (RunOrders()) {
        // Nothing of the object is touched after this: the window base returns at once for a
        // message its handler took.
        delete this;
      }
      return true;
    case WM_CLOSE:
      // Only the agent itself ends its window; a close from outside is not obeyed.
      result = 0;
      return true;
    case WM_DESTROY: {
      {
        std::lock_guard lock(m_ordersLock);
        m_postTarget = nullptr;
      }
      if (m_registered) m_sessions.Unregister(Handle());
      m_registered = false;
      return false;
    }
    default:
      return false;
  }
}

bool CCredentialProviderUIWnd::RunOrders() {
  // A dialog's own loop runs this handler again while the dialog is open: a cancel then
  // reaches the open dialog, and a second show is dropped.
  ++m_runningOrders;
  while (!m_destroyed) {
    std::optional<COrder> order = TakeOrder();
    if (!order) break;
    try {
      if (order->cancel)
        Cancel();
      else
        Show(order->request);
    } catch (...) {
    }
  }
  --m_runningOrders;
  return m_runningOrders == 0 && m_destroyed;
}

void CCredentialProviderUIWnd::OnWtsSessionChange(WPARAM event) {
  switch (event) {
    case WTS_CONSOLE_CONNECT:
    case WTS_REMOTE_CONNECT:
      m_disconnected = false;
      break;
    case WTS_CONSOLE_DISCONNECT:
    case WTS_REMOTE_DISCONNECT:
      m_disconnected = true;
      break;
    case WTS_SESSION_LOCK:
      m_locked = true;
      break;
    case WTS_SESSION_UNLOCK:
      m_locked = false;
      break;
    default:
      break;
  }
}

void CCredentialProviderUIWnd::Show(const CInputPasswordParamW& request) {
  // Unlocked, disconnected or busy: no answer from this agent. The provider still has its own
  // dialog and the other agents.
  if (m_dialog != nullptr || m_disconnected || !m_locked) return;
  m_providerCancel = false;
  INT_PTR result = -1;
  {
    CInputPasswordDlg dialog(request, m_core, ::GetDesktopWindow());
    m_dialog = &dialog;
    const auto forget = Framework::ScopeExit([this] { m_dialog = nullptr; });
    result = dialog.DoModal();
  }
  // Exactly one answer per dialog: an accepted value, or this cancellation; none for a dialog
  // the provider closed itself.
  if (result != IDOK && !m_providerCancel) m_core.SendCancel();
}

void CCredentialProviderUIWnd::Cancel() {
  m_providerCancel = true;
  if (m_dialog == nullptr || m_dialog->Handle() == nullptr) return;
  const HWND dialog = m_dialog->Handle();
  ::SendMessageW(dialog, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
}

void CCredentialProviderUIWnd::PostNcDestroy() {
  m_destroyed = true;
  m_core.StopServer();
  if (m_runningOrders == 0) delete this;
}

}  // namespace CredentialProviderUI
