#include "credentialprovider/provider/dialog_threads.h"

#include <utility>

#include "framework/ui_thread.h"

namespace CredentialProvider {

namespace {

template <class Thread>
class COwnedDialogThread final : public IDialogThread {
 public:
  explicit COwnedDialogThread(std::unique_ptr<Thread> thread) noexcept : m_thread(std::move(thread)) {}
  ~COwnedDialogThread() override { Stop(); }

  void Stop() noexcept override {
    if (m_thread && m_thread->IsRunning()) Framework::QuitThreadAndWaitDispatchingSent(*m_thread);
  }

 private:
  std::unique_ptr<Thread> m_thread;
};

template <class Thread>
std::unique_ptr<IDialogThread> Own(std::unique_ptr<Thread> thread) noexcept {
  if (!thread) return nullptr;
  try {
    return std::make_unique<COwnedDialogThread<Thread>>(std::move(thread));
  } catch (...) {
    // `thread` is ended by its own destructor here.
    return nullptr;
  }
}

class CRealDialogThreadFactory final : public IDialogThreadFactory {
 public:
  std::unique_ptr<IDialogThread> StartInputPasswordDlgThread(
      ICore& core, IInputPasswordDlgThreadEventListener* listener,
      const Quorvel::CredentialProviderUICommand::CInputPasswordParam& request) noexcept override {
    return Own(CredentialProvider::StartInputPasswordDlgThread(core, listener, request));
  }
  std::unique_ptr<IDialogThread> StartRescueDlgThread(
      ICore& core, IRescueDlgThreadEventListener* listener,
      const Quorvel::CredentialProviderUICommand::CInputPasswordParam& request) noexcept override {
    return Own(CredentialProvider::StartRescueDlgThread(core, listener, request));
  }
};

}  // namespace

IDialogThreadFactory& RealDialogThreadFactory() noexcept {
  static CRealDialogThreadFactory factory;
  return factory;
}

}  // namespace CredentialProvider
