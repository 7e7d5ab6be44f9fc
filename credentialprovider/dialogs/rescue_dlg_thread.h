// The rescue dialog's thread. Unlike the password dialog's, it asks no session agent: the
// rescue dialog is for the person at the logon screen.
//
// The owner keeps the object and ends the thread with QuitThreadAndWait (or its pumping form)
// before it lets the object go. Listeners are given before the start and called on the
// dialog's thread: a value event when the user signs in, then always the exit event.
#pragma once

#include <memory>

#include "credentialprovider/core/core.h"
#include "credentialprovider/dialogs/dialog_thread_support.h"
#include "foundation/event/event_target.h"
#include "foundation/object/object.h"
#include "framework/ui_thread.h"
#include "productdata/protocol/input_password_param.h"
#include "productdata/protocol/input_password_value.h"

namespace CredentialProvider {

class IRescueDlgThreadEventListener {
 public:
  virtual ~IRescueDlgThreadEventListener() = default;
  virtual void OnExit() = 0;
  // The answer; valid during the call.
  virtual void OnInputPassword(const Quorvel::CredentialProviderUICommand::CInputPasswordValue& value) = 0;
};

class CRescueDlgThread : public Framework::CUIThread,
                         public Event::CEventTarget<IRescueDlgThreadEventListener>,
                         public CDialogThreadEvents<IRescueDlgThreadEventListener> {
 public:
  CRescueDlgThread(ICore& core, const Quorvel::CredentialProviderUICommand::CInputPasswordParam& request);
  // Ends the thread first when the owner has not.
  ~CRescueDlgThread() override;

 protected:
  bool InitInstance() override;

 private:
  void ShowDialog();

  Object::CObject<ICore> m_core;
  Quorvel::CredentialProviderUICommand::CInputPasswordParam m_request;
};

// Starts the thread for a copy of the request; none when it cannot be started.
std::unique_ptr<CRescueDlgThread> StartRescueDlgThread(
    ICore& core, IRescueDlgThreadEventListener* listener,
    const Quorvel::CredentialProviderUICommand::CInputPasswordParam& param) noexcept;

}  // namespace CredentialProvider
