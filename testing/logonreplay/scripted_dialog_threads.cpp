#include "testing/logonreplay/scripted_dialog_threads.h"

#include <atomic>
#include <utility>

#include "framework/ui_thread.h"

namespace LogonReplay {

namespace {

using Quorvel::CredentialProviderUICommand::CInputPasswordParam;
using Quorvel::CredentialProviderUICommand::CInputPasswordValue;

template <class Listener>
class CScriptedThread final : public Framework::CUIThread, public CredentialProvider::IDialogThread {
 public:
  CScriptedThread(CScriptedDialogThreads& owner, Listener* listener, const CDialogScript& script,
                  const CInputPasswordParam& request)
      : m_owner(owner), m_listener(listener), m_script(script) {
    if (script.fromRequest && !request.GetUsers().empty()) {
      m_script.mode = request.GetMode();
      m_script.account = request.GetUsers().front().GetAccount();
      m_script.userValue = request.GetUsers().front().GetUserValue();
    }
  }
  ~CScriptedThread() override {
    if (IsRunning()) Framework::QuitThreadAndWait(*this);
  }

  void Stop() noexcept override {
    if (!m_ended.load()) m_owner.Stopped();
    if (IsRunning()) Framework::QuitThreadAndWaitDispatchingSent(*this);
  }

 protected:
  bool InitInstance() override {
    m_owner.Began(1);
    const bool stopped = WaitUntilDueOrStopped();
    if (!stopped) m_ended.store(true);
    if (m_script.answers && (!stopped || m_script.answersWhenStopped)) {
      CInputPasswordValue value;
      value.SetMode(m_script.mode);
      value.SetAccount(m_script.account);
      value.SetUserValue(m_script.userValue);
      value.SetPassword(m_script.password);
      m_listener->OnInputPassword(value);
      m_owner.Answered();
    }
    m_ended.store(true);
    m_listener->OnExit();
    m_owner.Began(-1);
    return false;
  }

 private:
  // True when the quit message came first.
  bool WaitUntilDueOrStopped() {
    const ULONGLONG due = ::GetTickCount64() + static_cast<ULONGLONG>(m_script.answerAfterMs);
    for (;;) {
      MSG msg;
      while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) return true;
        ::DispatchMessageW(&msg);
      }
      DWORD wait = INFINITE;
      if (m_script.answerAfterMs != CDialogScript::kNever) {
        const ULONGLONG now = ::GetTickCount64();
        if (now >= due) return false;
        wait = static_cast<DWORD>(due - now);
      }
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
    }
  }

  CScriptedDialogThreads& m_owner;
  Listener* m_listener;
  CDialogScript m_script;
  std::atomic<bool> m_ended{false};
};

template <class Listener>
std::unique_ptr<CredentialProvider::IDialogThread> Start(CScriptedDialogThreads& owner, Listener* listener,
                                                         const CDialogScript& script,
                                                         const CInputPasswordParam& request) noexcept {
  try {
    auto thread = std::make_unique<CScriptedThread<Listener>>(owner, listener, script, request);
    if (!thread->Start()) return nullptr;
    return thread;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

CScriptedDialogThreads::CScriptedDialogThreads() : m_answered(::CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

CScriptedDialogThreads::~CScriptedDialogThreads() { ::CloseHandle(m_answered); }

void CScriptedDialogThreads::AddPasswordScript(const CDialogScript& script) {
  std::lock_guard guard(m_lock);
  m_passwordScripts.push_back(script);
}

void CScriptedDialogThreads::AddRescueScript(const CDialogScript& script) {
  std::lock_guard guard(m_lock);
  m_rescueScripts.push_back(script);
}

std::vector<CDialogStart> CScriptedDialogThreads::Starts() const {
  std::lock_guard guard(m_lock);
  return m_starts;
}

int CScriptedDialogThreads::Stops() const {
  std::lock_guard guard(m_lock);
  return m_stops;
}

int CScriptedDialogThreads::Answers() const {
  std::lock_guard guard(m_lock);
  return m_answers;
}

int CScriptedDialogThreads::Running() const {
  std::lock_guard guard(m_lock);
  return m_running;
}

bool CScriptedDialogThreads::WaitForAnswers(int count, DWORD timeoutMs) const {
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  while (Answers() < count) {
    const ULONGLONG now = ::GetTickCount64();
    if (now >= end) return false;
    ::WaitForSingleObject(m_answered, static_cast<DWORD>(end - now));
  }
  return true;
}

void CScriptedDialogThreads::Stopped() {
  std::lock_guard guard(m_lock);
  ++m_stops;
}

void CScriptedDialogThreads::Answered() {
  {
    std::lock_guard guard(m_lock);
    ++m_answers;
  }
  ::SetEvent(m_answered);
}

void CScriptedDialogThreads::Began(int delta) {
  std::lock_guard guard(m_lock);
  m_running += delta;
}

CDialogScript CScriptedDialogThreads::NextScript(std::deque<CDialogScript>& scripts) {
  std::lock_guard guard(m_lock);
  if (scripts.empty()) return CDialogScript{CDialogScript::kNever, false};
  CDialogScript script = scripts.front();
  scripts.pop_front();
  return script;
}

void CScriptedDialogThreads::Record(CDialogStart::Kind kind, const CInputPasswordParam& request) {
  CDialogStart start;
  start.kind = kind;
  start.mode = request.GetMode();
  for (const auto& user : request.GetUsers()) {
    start.users.push_back({user.GetAccount(), user.GetDisplayName(), user.GetUserValue()});
  }
  start.askedOn = ::GetCurrentThreadId();
  std::lock_guard guard(m_lock);
  m_starts.push_back(std::move(start));
}

template <class Listener>
std::unique_ptr<CredentialProvider::IDialogThread> CScriptedDialogThreads::Begin(CDialogStart::Kind kind,
                                                                                 Listener* listener,
                                                                                 const CInputPasswordParam& request) {
  Record(kind, request);
  return Start(*this, listener, NextScript(kind == CDialogStart::Kind::kPassword ? m_passwordScripts : m_rescueScripts),
               request);
}

std::unique_ptr<CredentialProvider::IDialogThread> CScriptedDialogThreads::StartInputPasswordDlgThread(
    CredentialProvider::ICore&, CredentialProvider::IInputPasswordDlgThreadEventListener* listener,
    const CInputPasswordParam& request) noexcept {
  try {
    return Begin(CDialogStart::Kind::kPassword, listener, request);
  } catch (...) {
    return nullptr;
  }
}

std::unique_ptr<CredentialProvider::IDialogThread> CScriptedDialogThreads::StartRescueDlgThread(
    CredentialProvider::ICore&, CredentialProvider::IRescueDlgThreadEventListener* listener,
    const CInputPasswordParam& request) noexcept {
  try {
    return Begin(CDialogStart::Kind::kRescue, listener, request);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace LogonReplay
