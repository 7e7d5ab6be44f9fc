// The agent's hidden window with its password dialog, on a thread of its own as on the agent's
// main thread, with the real core over a fake server: the flags, the orders and the answers,
// forged messages, the registration for session notifications.
#include <windows.h>
#include <wtsapi32.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "sessionagent/agent_window.h"
#include "sessionagent/core_impl.h"
#include "framework/ui_thread.h"
#include "testing/agentfakes/agent_fakes.h"
#include "testing/display/display_test_support.h"
#include "testing/sessionfakes/fake_session_notification.h"
#include "testing/sessionfakes/scripted_term_service.h"

namespace {

using namespace AgentFakes;
using CredentialProviderUI::CCoreImpl;
using CredentialProviderUI::CCredentialProviderUIWnd;
using Quorvel::CredentialProviderUICommand::CInputPasswordParamW;

const std::wstring kCaption = L"Tavi \x30DF\x30EB\x30C0\x30F3" L"5 Pro";  // Tavi ミルダン5 Pro
constexpr UINT kPing = WM_APP + 20;
constexpr UINT kDestroyWindow = WM_APP + 21;
const RECT kHidden = {-1, -1, 1, 1};

CInputPasswordParamW Request(std::int32_t mode, std::vector<std::u16string> accounts) {
  CInputPasswordParamW request;
  request.SetMode(mode);
  std::int64_t value = 7;
  for (auto& account : accounts) request.AddUser({account, u"表示 " + account, value++});
  return request;
}

// What a probe window saw when it was deleted.
struct CDeletion {
  std::atomic<bool> deleted{false};
  std::atomic<bool> dialogOpen{false};
  std::atomic<int> serversRunning{-1};
};

class CProbeWindow : public CCredentialProviderUIWnd {
 public:
  CProbeWindow(CredentialProviderUI::ICore& core, CDeletion& deletion, CServerLog& log)
      : CCredentialProviderUIWnd(core), m_deletion(deletion), m_log(log) {}
  ~CProbeWindow() override {
    m_deletion.dialogOpen = DisplayTest::FindOwnWindow(kCaption) != nullptr;
    m_deletion.serversRunning = m_log.Running();
    m_deletion.deleted = true;
  }

 private:
  CDeletion& m_deletion;
  CServerLog& m_log;
};

// The agent's main thread: the core, the window as its main window, the server's listener.
class CAgentThread : public Framework::CUIThread {
 public:
  CServerLog log;
  CFakeInstanceMutexApi mutex;
  CFakeFontEnvironment fonts;
  CCoreImpl core{std::make_unique<CFakeAgentServerStarter>(log), mutex, fonts};
  CDeletion deletion;
  std::atomic<HWND> window{nullptr};

  CAgentThread() {
    SetWideMessages(true);
    SetThreadMessageHandler(kPing, [](WPARAM, LPARAM event) { ::SetEvent(reinterpret_cast<HANDLE>(event)); });
    SetThreadMessageHandler(kDestroyWindow, [this](WPARAM, LPARAM) { ::DestroyWindow(window); });
  }
  ~CAgentThread() override { Framework::QuitThreadAndWait(*this, 10000); }

  // Waits until the thread has handled everything posted to it before.
  bool Ping() {
    HANDLE event = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const bool done = PostThreadMessage(kPing, 0, reinterpret_cast<LPARAM>(event)) &&
                      ::WaitForSingleObject(event, 10000) == WAIT_OBJECT_0;
    ::CloseHandle(event);
    return done;
  }
  void Session(WPARAM event) {
    ::PostMessageW(window, WM_WTSSESSION_CHANGE, event, 1);
    Ping();
  }
  void Show(const CInputPasswordParamW& request) {
    log.listener->OnShowInputPassword(request);
    Ping();
  }
  void ProviderCancel() {
    log.listener->OnCancelInputPassword();
    Ping();
  }

 protected:
  bool InitInstance() override {
    core.Initialize();
    auto* created = new CProbeWindow(core, deletion, log);
    if (!created->Create(nullptr, nullptr, 0, kHidden, ::GetDesktopWindow(), 0)) {
      delete created;
      return false;
    }
    window = created->Handle();
    SetMainWindow(created->Handle());
    return core.StartServer(created);
  }
  int ExitInstance() override {
    if (::IsWindow(window)) ::DestroyWindow(window);
    return CUIThread::ExitInstance();
  }
};

HWND Dialog() { return DisplayTest::FindOwnWindow(kCaption); }

enum class Do {
  Lock,
  Unlock,
  Disconnect,
  Connect,
  ShowTaro,
  ShowHanako,
  ShowWithoutUsers,
  ShowUnknownMode,
  ProviderCancel,
  UserOk,
  UserCancel,
  ForgedShow,
  ForgedCancel,
  Close,
  ProviderUnreachable,
};

struct Step {
  Do what;
  bool dialogAfter;
};

struct Case {
  const char* what;
  std::vector<Step> steps;
  int cancels;
  std::vector<std::u16string> answeredAccounts;  // the values the server was handed, in order
};

void Perform(CAgentThread& agent, Do what) {
  const HWND dialog = Dialog();
  switch (what) {
    case Do::Lock:
      return agent.Session(WTS_SESSION_LOCK);
    case Do::Unlock:
      return agent.Session(WTS_SESSION_UNLOCK);
    case Do::Disconnect:
      return agent.Session(WTS_REMOTE_DISCONNECT);
    case Do::Connect:
      return agent.Session(WTS_REMOTE_CONNECT);
    case Do::ShowTaro:
      return agent.Show(Request(2, {u"taro"}));
    case Do::ShowHanako:
      return agent.Show(Request(2, {u"hanako"}));
    case Do::ShowWithoutUsers:
      return agent.Show(Request(2, {}));
    case Do::ShowUnknownMode:
      return agent.Show(Request(7, {u"taro"}));
    case Do::ProviderCancel:
      return agent.ProviderCancel();
    case Do::UserOk:
      if (dialog != nullptr) {
        for (wchar_t c : std::wstring(L"pw\x5C71")) ::PostMessageW(::GetDlgItem(dialog, 1003), WM_CHAR, c, 1);
        DisplayTest::PostClick(dialog, IDOK);
      }
      agent.Ping();
      return;
    case Do::UserCancel:
      if (dialog != nullptr) DisplayTest::PostClick(dialog, IDCANCEL);
      agent.Ping();
      return;
    case Do::ForgedShow:
      // A made-up pointer, as another process could post it.
      ::PostMessageW(agent.window, CCredentialProviderUIWnd::kOrdersWaiting, 1, 0x7654321);
      agent.Ping();
      return;
    case Do::ForgedCancel:
      ::PostMessageW(agent.window, CCredentialProviderUIWnd::kOrdersWaiting, 2, 0);
      agent.Ping();
      return;
    case Do::Close:
      ::PostMessageW(agent.window, WM_CLOSE, 0, 0);
      agent.Ping();
      return;
    case Do::ProviderUnreachable: {
      std::lock_guard guard(agent.log.lock);
      agent.log.acceptValues = false;
      return;
    }
  }
}

TEST(AgentWindow, FlagsOrdersAndAnswers) {
  const std::vector<Case> cases = {
      {"a show before any lock is dropped", {{Do::ShowTaro, false}}, 0, {}},
      {"lock, then show: the dialog; an unlock while it is open changes nothing",
       {{Do::Lock, false}, {Do::ShowTaro, true}, {Do::Unlock, true}, {Do::UserOk, false}}, 0, {u"taro"}},
      {"after an unlock a show is dropped", {{Do::Lock, false}, {Do::Unlock, false}, {Do::ShowTaro, false}}, 0, {}},
      {"disconnected: dropped, until connected again",
       {{Do::Lock, false}, {Do::Disconnect, false}, {Do::ShowTaro, false}, {Do::Connect, false}, {Do::ShowTaro, true},
        {Do::UserCancel, false}},
       1, {}},
      {"a cancel with no dialog only sets the flag, and the next show clears it",
       {{Do::Lock, false}, {Do::ProviderCancel, false}, {Do::ShowTaro, true}, {Do::UserCancel, false}}, 1, {}},
      {"the user's Cancel gives exactly one cancellation", {{Do::Lock, false}, {Do::ShowTaro, true}, {Do::UserCancel, false}}, 1, {}},
      {"the provider's cancel closes the dialog and sends nothing",
       {{Do::Lock, false}, {Do::ShowTaro, true}, {Do::ProviderCancel, false}}, 0, {}},
      {"OK while the provider is unreachable: the dialog stays open",
       {{Do::Lock, false}, {Do::ProviderUnreachable, false}, {Do::ShowTaro, true}, {Do::UserOk, true},
        {Do::UserCancel, false}},
       1, {u"taro"}},
      {"a second show while one is open is dropped",
       {{Do::Lock, false}, {Do::ShowTaro, true}, {Do::ShowHanako, true}, {Do::UserOk, false}}, 0, {u"taro"}},
      {"a request without users ends at once as cancelled", {{Do::Lock, false}, {Do::ShowWithoutUsers, false}}, 1, {}},
      {"an unknown mode ends at once as cancelled", {{Do::Lock, false}, {Do::ShowUnknownMode, false}}, 1, {}},
      {"forged orders without a dialog do nothing", {{Do::Lock, false}, {Do::ForgedShow, false}, {Do::ForgedCancel, false}},
       0, {}},
      {"forged orders with a dialog open leave it open",
       {{Do::Lock, false}, {Do::ShowTaro, true}, {Do::ForgedCancel, true}, {Do::ForgedShow, true}, {Do::UserOk, false}},
       0, {u"taro"}},
      {"a close from outside is not obeyed, and the dialog still answers",
       {{Do::Lock, false}, {Do::ShowTaro, true}, {Do::Close, true}, {Do::UserCancel, false}}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAgentThread agent;
    ASSERT_TRUE(agent.Start());
    ASSERT_TRUE(agent.Ping());
    ASSERT_NE(agent.log.listener, nullptr);
    int index = 0;
    for (const Step& step : c.steps) {
      Perform(agent, step.what);
      EXPECT_EQ(Dialog() != nullptr, step.dialogAfter) << "after step " << index;
      ++index;
    }
    EXPECT_EQ(agent.log.Cancels(), c.cancels);
    std::vector<std::u16string> accounts;
    for (const CSentValue& value : agent.log.Values()) {
      accounts.push_back(value.account);
      EXPECT_EQ(value.mode, 2);
      EXPECT_EQ(value.userValue, 7);
      EXPECT_EQ(value.password, u"pw山");
    }
    EXPECT_EQ(accounts, c.answeredAccounts);
    EXPECT_TRUE(::IsWindow(agent.window)) << "the agent keeps its window";
    if (HWND left = Dialog()) ::DestroyWindow(left);
  }
}

TEST(AgentWindow, TheShownDialogIsTheFirstRequestsOwn) {
  CAgentThread agent;
  ASSERT_TRUE(agent.Start());
  ASSERT_TRUE(agent.Ping());
  Perform(agent, Do::Lock);
  agent.Show(Request(1, {u"taro"}));
  agent.Show(Request(2, {u"hanako"}));
  const HWND dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(DisplayTest::ItemText(dialog, 1002), L"表示 taro");
  EXPECT_EQ(DisplayTest::ItemText(dialog, 1000), L"パスワードを入力してください。");
  DisplayTest::PostClick(dialog, IDCANCEL);
  agent.Ping();
}

TEST(AgentWindow, AWindowDestroyedUnderItsDialogGoesOnlyAfterTheDialog) {
  CAgentThread agent;
  ASSERT_TRUE(agent.Start());
  ASSERT_TRUE(agent.Ping());
  Perform(agent, Do::Lock);
  Perform(agent, Do::ShowTaro);
  ASSERT_NE(Dialog(), nullptr);
  // The window is the thread's main window: its end also ends the thread's loops.
  ASSERT_TRUE(agent.PostThreadMessage(kDestroyWindow, 0, 0));
  ASSERT_EQ(::WaitForSingleObject(agent.ThreadHandle(), 10000), WAIT_OBJECT_0);
  EXPECT_TRUE(agent.deletion.deleted);
  EXPECT_FALSE(agent.deletion.dialogOpen) << "deleted while its dialog's handler still ran";
  EXPECT_EQ(agent.deletion.serversRunning, 0) << "the server was stopped first";
}

TEST(AgentWindow, RegistrationForSessionNotifications) {
  struct Case {
    const char* what;
    std::vector<bool> answers;
    bool startTypeKnown;
    std::uint32_t startType;
    std::vector<int> states;
    int registrations;
    int sleeps;
    int unregistrations;
  };
  for (const Case& c : {
           Case{"registered at once", {true}, true, 2, {}, 1, 0, 1},
           Case{"the service comes up after three seconds: one more registration", {false, true}, true, 2, {0, 0, 0, 1}, 2, 3, 1},
           Case{"on demand, running at once", {false, true}, true, 3, {1}, 2, 0, 1},
           Case{"disabled: no wait, no second registration", {false}, true, 4, {1}, 1, 0, 0},
           Case{"the start type cannot be read", {false}, false, 2, {1}, 1, 0, 0},
           Case{"the service never comes up within 1000 seconds", {false}, true, 2, {}, 1, 1000, 0},
           Case{"a failed status query ends the wait", {false}, true, 2, {0, -1}, 1, 1, 0},
           Case{"the second registration's answer is not looked at", {false, false}, true, 2, {1}, 2, 0, 0},
       }) {
    CServerLog log;
    CFakeInstanceMutexApi mutex;
    CFakeFontEnvironment fonts;
    CCoreImpl core(std::make_unique<CFakeAgentServerStarter>(log), mutex, fonts);
    SessionFakes::CFakeSessionNotification sessions;
    sessions.answers.assign(c.answers.begin(), c.answers.end());
    SessionFakes::CScriptedTermService service;
    service.startTypeKnown = c.startTypeKnown;
    service.startType = c.startType;
    service.states = c.states;
    auto* window = new CCredentialProviderUIWnd(core, sessions, &service);
    ASSERT_TRUE(window->Create(nullptr, nullptr, 0, kHidden, ::GetDesktopWindow(), 0)) << c.what;
    window->RegisterSessionNotification();
    EXPECT_EQ(static_cast<int>(sessions.registered.size()), c.registrations) << c.what;
    EXPECT_EQ(service.sleeps, c.sleeps) << c.what;
    window->DestroyWindow();  // deletes the object
    EXPECT_EQ(static_cast<int>(sessions.unregistered.size()), c.unregistrations) << c.what;
  }
}

}  // namespace
