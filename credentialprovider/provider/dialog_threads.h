// How the provider starts and ends its two dialog threads: the password dialog's (which also
// asks the session agents) and the rescue dialog's. The provider owns what a start gives and
// ends it from the logon UI's thread; the listener is called on the dialog's thread, an exit
// event on every way out and at most one value before it.
#pragma once

#include <memory>

#include "credentialprovider/core/core.h"
#include "credentialprovider/dialogs/input_password_dlg_thread.h"
#include "credentialprovider/dialogs/rescue_dlg_thread.h"
#include "productdata/protocol/input_password_param.h"

namespace CredentialProvider {

// A running dialog thread, owned by the provider. Destroying it ends the thread first when
// Stop has not.
class IDialogThread {
 public:
  virtual ~IDialogThread() = default;
  // Asks the thread to quit and waits for it (10 s, then it is terminated), handling the
  // messages other threads send to the caller meanwhile, so that a dialog blocked in such a
  // send can still end. The caller holds no lock.
  virtual void Stop() noexcept = 0;
};

class IDialogThreadFactory {
 public:
  virtual ~IDialogThreadFactory() = default;
  // None when the thread cannot be started; the request is copied.
  virtual std::unique_ptr<IDialogThread> StartInputPasswordDlgThread(
      ICore& core, IInputPasswordDlgThreadEventListener* listener,
      const Quorvel::CredentialProviderUICommand::CInputPasswordParam& request) noexcept = 0;
  virtual std::unique_ptr<IDialogThread> StartRescueDlgThread(
      ICore& core, IRescueDlgThreadEventListener* listener,
      const Quorvel::CredentialProviderUICommand::CInputPasswordParam& request) noexcept = 0;
};

// The product's dialog threads.
IDialogThreadFactory& RealDialogThreadFactory() noexcept;

}  // namespace CredentialProvider
