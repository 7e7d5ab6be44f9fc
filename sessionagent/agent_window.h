// The session agent's hidden window. It follows its session (locked or not, connected or not),
// takes the provider's show and cancel orders from the command server, and on its own thread
// shows the password dialog and sends the answer back through the core.
//
// Any process on the desktop can post to this window, so a message never carries an order:
// the server thread puts each order, with its own copy of the request, into a locked queue
// inside the object and then posts an empty WM_APP+1, whose handler runs what is queued.
#pragma once

#include <windows.h>

#include <deque>
#include <mutex>
#include <optional>

#include "foundation/path/term_service.h"
#include "framework/window.h"
#include "sessionagent/agent_core.h"
#include "sessionagent/agent_password_dialog.h"
#include "sessionagent/cp_ui_server_listener.h"
#include "foundation/path/session_notification.h"

namespace CredentialProviderUI {

class CCredentialProviderUIWnd : public Framework::CWindow,
                                 public Quorvel::CredentialProviderUICommand::ICPUIServerEventListener {
 public:
  // Orders are waiting in the queue. It carries nothing.
  static constexpr UINT kOrdersWaiting = WM_APP + 1;
  // How long a failed registration waits for the Remote Desktop service, in seconds.
  static constexpr std::uint32_t kTermServiceWaitSeconds = 1000;

  // Made with new: once its window is destroyed the object stops the core's server and
  // deletes itself. `core` must outlive it. Without `termService` the system's service manager
  // is asked.
  explicit CCredentialProviderUIWnd(ICore& core, Path::ISessionNotification& sessions = Path::SystemSessionNotification(),
                                    Path::ITermService* termService = nullptr);

  // Registers for the session's notifications. When that fails and the Remote Desktop service
  // may start, waits for it to run and registers once more. Without notifications the agent
  // never sees a lock, and so never shows a dialog.
  void RegisterSessionNotification();

  // The server thread's calls: they only queue and post.
  void OnShowInputPassword(const Quorvel::CredentialProviderUICommand::CInputPasswordParamW& request) override;
  void OnCancelInputPassword() override;

 protected:
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // Stops the server, so that no call of it reaches a deleted window, then deletes the object;
  // while a dialog runs, the deletion waits until the handler that runs it has returned.
  void PostNcDestroy() override;

 private:
  struct COrder {
    bool cancel = false;
    Quorvel::CredentialProviderUICommand::CInputPasswordParamW request;
  };

  void Queue(COrder order);
  std::optional<COrder> TakeOrder();
  // Runs every queued order; true when the object is to be deleted now.
  bool RunOrders();
  void OnWtsSessionChange(WPARAM event);
  void Show(const Quorvel::CredentialProviderUICommand::CInputPasswordParamW& request);
  void Cancel();

  ICore& m_core;
  Path::ISessionNotification& m_sessions;
  Path::ITermService* m_termService;
  bool m_registered = false;

  std::mutex m_ordersLock;
  std::deque<COrder> m_orders;   // guarded by m_ordersLock
  HWND m_postTarget = nullptr;   // guarded by m_ordersLock; null before creation and once destroyed

  // Main thread only.
  CInputPasswordDlg* m_dialog = nullptr;
  bool m_providerCancel = false;
  bool m_disconnected = false;
  bool m_locked = false;
  int m_runningOrders = 0;
  bool m_destroyed = false;
};

}  // namespace CredentialProviderUI
