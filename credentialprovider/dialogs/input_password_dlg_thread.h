// The provider's password-dialog thread: it shows the password dialog (110) on the logon
// desktop and asks every running session agent to show one on the user's desktop. The first
// answer, from either side, goes to the listeners; every other dialog is then cancelled.
//
// The owner keeps the object and ends the thread with QuitThreadAndWait (or its pumping form)
// before it lets the object go; the thread never deletes itself. Listeners are given before
// the start and called on the dialog's thread, exactly one exit event on every way out and at
// most one value event before it.
#pragma once

#include <memory>

#include "credentialprovider/agentlink/cp_ui_manager.h"
#include "credentialprovider/core/core.h"
#include "credentialprovider/dialogs/agent_answer_queue.h"
#include "credentialprovider/dialogs/dialog_thread_support.h"
#include "credentialprovider/passworddialog/input_password_dlg.h"
#include "foundation/event/event_target.h"
#include "foundation/object/object.h"
#include "framework/ui_thread.h"
#include "productdata/protocol/cp_server_listener.h"
#include "productdata/protocol/input_password_param.h"

namespace CredentialProvider {

class IInputPasswordDlgThreadEventListener {
 public:
  virtual ~IInputPasswordDlgThreadEventListener() = default;
  virtual void OnExit() = 0;
  // The answer; valid during the call.
  virtual void OnInputPassword(const Quorvel::CredentialProviderUICommand::CInputPasswordValue& value) = 0;
};

class CInputPasswordDlgThread : public Framework::CUIThread,
                                public Event::CEventTarget<IInputPasswordDlgThreadEventListener>,
                                public Quorvel::CredentialProviderUICommand::ICPServerEventListener,
                                public CDialogThreadEvents<IInputPasswordDlgThreadEventListener> {
 public:
  CInputPasswordDlgThread(ICore& core, const Quorvel::CredentialProviderUICommand::CInputPasswordParam& request);
  // Ends the thread first when the owner has not.
  ~CInputPasswordDlgThread() override;

  // The agents' answers, on the pipe server's thread: queued for the dialog's thread.
  void OnInputPassword(const Quorvel::CredentialProviderUICommand::CInputPasswordValue& value) override;
  void OnInputPasswordCanceled() override;

 protected:
  // Shows the dialog and fires the events; answers false, so that the thread then ends.
  bool InitInstance() override;

 private:
  void ShowDialog();
  // Starts the link to the agents and sends them the request; without agents only the local
  // dialog is shown.
  void StartLink(HWND wakeWindow);
  void StopLink() noexcept;
  // On the dialog's thread: the answers the agents have sent since the last wake-up.
  void TakeAnswers();
  void HandOn(const Quorvel::CredentialProviderUICommand::CInputPasswordValue& value);
  void Cancel();

  Object::CObject<ICore> m_core;
  Quorvel::CredentialProviderUICommand::CInputPasswordParam m_request;
  // Declared before the link, so that a link still running stops before the queue goes.
  CAgentAnswerQueue m_answers;
  Object::CObject<ICPUIManager> m_link;
  CInputPasswordDlg* m_dialog = nullptr;
  int m_cancelled = 0;
};

// Starts the thread for a copy of the request; none when it cannot be started.
std::unique_ptr<CInputPasswordDlgThread> StartInputPasswordDlgThread(
    ICore& core, IInputPasswordDlgThreadEventListener* listener,
    const Quorvel::CredentialProviderUICommand::CInputPasswordParam& param) noexcept;

}  // namespace CredentialProvider
