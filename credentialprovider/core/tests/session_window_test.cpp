// The session window: which session changes reach the listeners, how often it registers for
// them, and that it unregisters while it still exists.
#include <windows.h>
#include <wtsapi32.h>

#include <string>
#include <utility>
#include <vector>

#include "credentialprovider/core/credential_provider_wnd.h"
#include "credentialprovider/core/tests/core_test_support.h"

namespace {

using CredentialProvider::CCredentialProviderWnd;
using CoreTest::PumpFor;
using CoreTest::PumpUntil;

class CWindowListener : public CredentialProvider::ICredentialProviderWndEventListener {
 public:
  // "connect"/"disconnect" with the id the pointer showed during the call.
  std::vector<std::pair<std::string, DWORD>> seen;
  void OnSessionDisconnect(const DWORD* id) override { seen.emplace_back("disconnect", *id); }
  void OnSessionConnect(const DWORD* id) override { seen.emplace_back("connect", *id); }
};

class SessionWindow : public ::testing::Test {
 protected:
  ~SessionWindow() override {
    if (window != nullptr) ::DestroyWindow(window->Handle());
  }
  CCredentialProviderWnd* Make(CredentialProvider::ICredentialProviderWndEventListener* listener,
                               HWND parent = ::GetDesktopWindow()) {
    window = CCredentialProviderWnd::Create(listener, parent, sessions, service);
    return window;
  }
  LRESULT Send(WPARAM code, DWORD id) const {
    return ::SendMessageA(window->Handle(), WM_WTSSESSION_CHANGE, code, static_cast<LPARAM>(id));
  }

  SessionFakes::CFakeSessionNotification sessions;
  SessionFakes::CScriptedTermService service;
  CCredentialProviderWnd* window = nullptr;
};

TEST_F(SessionWindow, OnlyConnectsAndDisconnectsReachTheListener) {
  struct Case {
    WPARAM code;
    const char* event;  // nullptr: none
  };
  const Case cases[] = {{WTS_CONSOLE_CONNECT, "connect"},    {WTS_CONSOLE_DISCONNECT, "disconnect"},
                        {WTS_REMOTE_CONNECT, "connect"},     {WTS_REMOTE_DISCONNECT, "disconnect"},
                        {WTS_SESSION_LOGON, nullptr},        {WTS_SESSION_LOGOFF, nullptr},
                        {WTS_SESSION_LOCK, nullptr},         {WTS_SESSION_UNLOCK, nullptr},
                        {WTS_SESSION_REMOTE_CONTROL, nullptr}};
  CWindowListener listener;
  ASSERT_NE(Make(&listener), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code);
    listener.seen.clear();
    EXPECT_EQ(Send(c.code, 5), 0);
    if (c.event == nullptr) {
      EXPECT_TRUE(listener.seen.empty());
    } else {
      ASSERT_EQ(listener.seen.size(), 1u);
      EXPECT_EQ(listener.seen[0].first, c.event);
    }
  }
}

TEST_F(SessionWindow, EachEventCarriesTheIdThatWasSent) {
  CWindowListener listener;
  ASSERT_NE(Make(&listener), nullptr);
  Send(WTS_CONSOLE_DISCONNECT, 7);
  Send(WTS_REMOTE_CONNECT, 12);
  const std::vector<std::pair<std::string, DWORD>> expected = {{"disconnect", 7}, {"connect", 12}};
  EXPECT_EQ(listener.seen, expected);
}

TEST_F(SessionWindow, WorksWithoutAListenerAndRemovesOnlyWhatItHolds) {
  ASSERT_NE(Make(nullptr), nullptr);
  EXPECT_EQ(window->ListenerCount(), 0u);
  EXPECT_EQ(Send(WTS_CONSOLE_CONNECT, 1), 0);

  ::DestroyWindow(window->Handle());
  CWindowListener listener, stranger;
  ASSERT_NE(Make(&listener), nullptr);
  EXPECT_FALSE(window->RemoveListener(&stranger));
  Send(WTS_CONSOLE_CONNECT, 1);
  EXPECT_EQ(listener.seen.size(), 1u) << "the listener it holds was taken out";
  EXPECT_TRUE(window->RemoveListener(&listener));
  Send(WTS_CONSOLE_CONNECT, 1);
  EXPECT_EQ(listener.seen.size(), 1u);
}

TEST_F(SessionWindow, RegistersOnceMoreOnlyWhenTheRemoteDesktopServiceRuns) {
  struct Case {
    const char* name;
    bool firstWorks;
    std::uint32_t startType;
    int runningAfterQueries;
    std::size_t attemptsAtOnce;
    std::size_t attemptsInTheEnd;
  };
  const Case cases[] = {
      {"first works", true, 3, 0, 1, 1},
      {"service disabled", false, 4, 0, 1, 1},
      {"service running", false, 2, 0, 2, 2},
      {"service starts a second later", false, 3, 1, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sessions = {};
    service = {};
    if (!c.firstWorks) sessions.answers = {false};
    service.startType = c.startType;
    // Not running for that many queries, then running.
    service.states.assign(static_cast<std::size_t>(c.runningAfterQueries), 0);
    service.afterScript = 1;
    ASSERT_NE(Make(nullptr), nullptr);
    EXPECT_EQ(sessions.registered.size(), c.attemptsAtOnce);
    PumpUntil([&] { return sessions.registered.size() == c.attemptsInTheEnd; }, 3000);
    PumpFor(100);
    EXPECT_EQ(sessions.registered.size(), c.attemptsInTheEnd);
    for (HWND registered : sessions.registered) EXPECT_EQ(registered, window->Handle());
    if (c.firstWorks || c.startType == 4) {
      EXPECT_EQ(service.queries, 0);
    }
    ::DestroyWindow(window->Handle());
    window = nullptr;
  }
}

// A window of this thread that counts what it is sent or posted.
class CCountingWindow : public Framework::CWindow {
 public:
  int seen = 0;
  int queriesWhenSeen = -1;
  SessionFakes::CScriptedTermService* service = nullptr;

 protected:
  bool HandleMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override {
    if (message != WM_APP + 9) return false;
    ++seen;
    queriesWhenSeen = service->queries;
    result = 0;
    return true;
  }
};

TEST_F(SessionWindow, WaitsForAServiceThatNeverRunsWithoutBlockingTheThread) {
  sessions.answers = {false};
  service.afterScript = 0;  // never runs
  service.secondsPerReading = 600;  // the whole wait passes within two readings
  const ULONGLONG before = ::GetTickCount64();
  ASSERT_NE(Make(nullptr), nullptr);
  EXPECT_LT(::GetTickCount64() - before, 500u) << "Create waited for the service";
  EXPECT_EQ(service.queries, 1) << "asked once at once";

  CCountingWindow other;
  other.service = &service;
  const RECT r = {0, 0, 0, 0};
  ASSERT_TRUE(other.CreateEx(0, nullptr, "", 0, r, HWND_MESSAGE, 0));
  ASSERT_TRUE(other.PostMessage(WM_APP + 9));
  ASSERT_TRUE(PumpUntil([&] { return other.seen == 1; }));
  EXPECT_EQ(other.queriesWhenSeen, 1) << "the message waited for the service";

  ASSERT_TRUE(PumpUntil([&] { return service.queries == 2; }, 3000)) << "no look a second later";
  PumpFor(1500);
  EXPECT_EQ(service.queries, 2) << "the wait did not end after its time";
  EXPECT_EQ(sessions.registered.size(), 1u);
}

TEST_F(SessionWindow, WindowThatCannotBeMadeRegistersNothing) {
  CWindowListener listener;
  // A parent that is no window: a child cannot be made.
  EXPECT_EQ(Make(&listener, reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x7FFF0))), nullptr);
  EXPECT_TRUE(sessions.registered.empty());
  EXPECT_TRUE(sessions.unregistered.empty());
}

TEST_F(SessionWindow, UnregistersWhileTheWindowStillExists) {
  ASSERT_NE(Make(nullptr), nullptr);
  const HWND handle = window->Handle();
  ::DestroyWindow(handle);
  window = nullptr;
  ASSERT_EQ(sessions.unregistered.size(), 1u);
  EXPECT_EQ(sessions.unregistered[0], handle);
  EXPECT_TRUE(sessions.unregisteredWhileWindowExisted[0]);
}

}  // namespace
