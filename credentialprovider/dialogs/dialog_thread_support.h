// What the provider's two dialog threads (the password dialog's and the rescue dialog's) share:
// their two events, the dialog that becomes the thread's main window, and their start.
#pragma once

#include <memory>
#include <utility>

#include "foundation/event/event_target.h"
#include "framework/ui_thread.h"
#include "productdata/protocol/input_password_value.h"

namespace CredentialProvider {

// The events of a dialog thread whose listeners have OnExit() and OnInputPassword(value).
// They are fired on the dialog's thread.
template <class Listener>
class CDialogThreadEvents {
 public:
  class CEventExit : public Event::CEvent<Listener> {
   public:
    void Call(Listener* listener) const override { listener->OnExit(); }
  };
  class CEventInputPassowrd : public Event::CEvent<Listener> {
   public:
    explicit CEventInputPassowrd(const Quorvel::CredentialProviderUICommand::CInputPasswordValue& value)
        : m_value(value) {}
    void Call(Listener* listener) const override { listener->OnInputPassword(m_value); }

   private:
    const Quorvel::CredentialProviderUICommand::CInputPasswordValue& m_value;
  };
};

// Fires without letting a listener's exception out of the thread.
template <class Listener>
void FireNoThrow(Event::CEventTarget<Listener>& target, const Event::CEvent<Listener>& event) noexcept {
  try {
    target.Fire(event);
  } catch (...) {
  }
}

// Runs a dialog thread's work and then fires its exit event, on every way out: without it the
// provider would believe a dialog still runs and never start another one. Nothing leaves.
template <class Listener, class Work>
void RunThenFireExit(Event::CEventTarget<Listener>& target, Work work) noexcept {
  try {
    work();
  } catch (...) {
  }
  FireNoThrow(target, typename CDialogThreadEvents<Listener>::CEventExit());
}

// A dialog whose window is its thread's main window while it exists.
template <class Dialog>
class CMainWindowDialog : public Dialog {
 public:
  template <class... Args>
  explicit CMainWindowDialog(Framework::CUIThread& thread, Args&&... args)
      : Dialog(std::forward<Args>(args)...), m_thread(thread) {}

 protected:
  bool OnInitDialog() override {
    m_thread.SetMainWindow(this->Handle());
    return Dialog::OnInitDialog();
  }

 private:
  Framework::CUIThread& m_thread;
};

// Makes the thread object with `make`, gives it `listener` when there is one and starts it.
// None when it cannot be made or started.
template <class Thread, class Listener, class Make>
std::unique_ptr<Thread> StartDialogThread(Listener* listener, Make make) noexcept {
  try {
    std::unique_ptr<Thread> thread = make();
    if (listener != nullptr) thread->AddListener(listener);
    if (!thread->Start()) return nullptr;
    return thread;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace CredentialProvider
