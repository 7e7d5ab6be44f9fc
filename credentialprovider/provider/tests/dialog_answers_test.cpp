// The provider's dialogs: which answers it takes, and what ends them (a session disconnect, the
// Ctrl+Shift+click gesture, which opens the rescue dialog instead).
#include <windows.h>
#include <wtsapi32.h>

#include "credentialprovider/provider/tests/provider_scene.h"
#include "testing/display/display_test_support.h"

namespace {

using namespace ProviderTest;
using LogonReplay::CDialogScript;
using LogonReplay::CDialogStart;

// Taro's key opens the first sign-in's dialog for his entry 0.
class DialogScene : public ProviderScene {
 protected:
  void StartFirstSignInDialog(const CDialogScript& script) {
    WriteSettings({Entry(kTaro, kWithStoredPassword, 1), Entry(kHanako, kWithStoredPassword, 2, u"hana")});
    dialogs.AddPasswordScript(script);
    ASSERT_EQ(replay.Begin(CPUS_LOGON), S_OK);
    Plug({1});
    ASSERT_TRUE(WaitForChanges(1));
    ASSERT_EQ(dialogs.Starts().size(), 1u);
  }
};

struct CAnswerCase {
  const char* what;
  bool fits;
  std::int32_t mode;
  const char* account;
  std::int64_t userValue;
  int answerAfterMs;
  bool stoppedFirst;  // the session is disconnected before the answer is taken
};

class Answers : public DialogScene, public ::testing::WithParamInterface<CAnswerCase> {};

TEST_P(Answers, OnlyAnAnswerToTheRunningRequestMakesATile) {
  const CAnswerCase& c = GetParam();
  CDialogScript script;
  script.fromRequest = false;
  script.mode = c.mode;
  script.account = c.account;
  script.userValue = c.userValue;
  script.password = u"typed";
  script.answerAfterMs = c.stoppedFirst ? 0 : 50;
  StartFirstSignInDialog(script);
  if (c.stoppedFirst) {
    // The answer is queued, but the provider has not taken it yet when the session goes.
    ASSERT_TRUE(dialogs.WaitForAnswers(1, 5000));
    SendSessionChange(WTS_CONSOLE_DISCONNECT);
  }
  ASSERT_TRUE(dialogs.WaitForAnswers(1, 5000));
  replay.PumpFor(300);

  EXPECT_EQ(Changes(), c.fits ? 2u : 1u);
  EXPECT_EQ(replay.LastScreen().autoLogon, c.fits ? TRUE : FALSE);
  ASSERT_EQ(replay.SignIns().size(), c.fits ? 1u : 0u);
  if (c.fits) {
    EXPECT_EQ(replay.SignIns()[0].logon.user, u"taro");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Answers,
    ::testing::Values(CAnswerCase{"the request's mode, account and entry", true, 3, kTaro.sid, 0, 50, false},
                      CAnswerCase{"the account in other case", true, 3, "s-1-5-21-1-1001", 0, 50, false},
                      CAnswerCase{"another mode", false, 2, kTaro.sid, 0, 50, false},
                      CAnswerCase{"mode 0", false, 0, kTaro.sid, 0, 50, false},
                      CAnswerCase{"an account not in the request", false, 3, kHanako.sid, 0, 50, false},
                      CAnswerCase{"another user value", false, 3, kTaro.sid, 1, 50, false},
                      CAnswerCase{"queued before a stop", false, 3, kTaro.sid, 0, 0, true}),
    [](const auto& info) { return TestName(info.param.what); });

TEST_F(DialogScene, AnAnswerGivenWhileTheDialogIsStoppedChangesNothing) {
  CDialogScript script;
  script.answersWhenStopped = true;
  script.password = u"late";
  StartFirstSignInDialog(script);
  SendSessionChange(WTS_REMOTE_DISCONNECT);
  EXPECT_EQ(dialogs.Answers(), 1) << "the dialog answered as it was stopped";
  EXPECT_EQ(dialogs.Stops(), 1);
  replay.PumpFor(300);
  EXPECT_EQ(Changes(), 1u);
  EXPECT_TRUE(replay.SignIns().empty());
}

// A visible window of this thread to click on.
class CClickTarget {
 public:
  CClickTarget() {
    m_window = ::CreateWindowExA(WS_EX_TOPMOST, "BUTTON", "target", WS_POPUP | WS_VISIBLE | BS_PUSHBUTTON, 100, 100,
                                 200, 160, nullptr, nullptr, nullptr, nullptr);
    ::SetForegroundWindow(m_window);
    ::SetFocus(m_window);
  }
  ~CClickTarget() { ::DestroyWindow(m_window); }
  HWND Handle() const { return m_window; }

 private:
  HWND m_window;
};

TEST_F(DialogScene, TheGestureReplacesThePasswordDialogByTheRescueDialogForEveryAccount) {
  StartFirstSignInDialog(CDialogScript{});
  CDialogScript rescue;
  rescue.answerAfterMs = 100;
  rescue.fromRequest = false;
  rescue.mode = 1;
  rescue.account = kHanako.sid;
  rescue.userValue = -1;
  rescue.password = u"rescued";
  dialogs.AddRescueScript(rescue);

  CClickTarget target;
  ASSERT_NE(target.Handle(), nullptr);
  replay.PumpFor(200);
  ASSERT_TRUE(DisplayTest::ClickAt(200, 180, {VK_CONTROL, VK_SHIFT}));
  ASSERT_TRUE(replay.PumpUntil([&] { return dialogs.Starts().size() == 2; }, 5000)) << "no rescue dialog";
  EXPECT_EQ(dialogs.Stops(), 1) << "the password dialog was stopped";

  const CDialogStart start = dialogs.Starts()[1];
  EXPECT_EQ(start.kind, CDialogStart::Kind::kRescue);
  EXPECT_EQ(start.mode, 1);
  ASSERT_EQ(start.users.size(), 2u) << "every account";
  EXPECT_EQ(start.users[0].account, kTaro.sid);
  EXPECT_EQ(start.users[0].displayName, Cp932(kTaro.fullName));
  EXPECT_EQ(start.users[1].account, kHanako.sid);
  EXPECT_EQ(start.users[0].userValue, -1);

  // The rescue dialog's answer is a typed password for the account chosen in it.
  ASSERT_TRUE(replay.PumpUntil([&] { return !replay.SignIns().empty(); }));
  const LogonReplay::CSignIn& signIn = replay.SignIns()[0];
  EXPECT_EQ(signIn.logon.user, u"hanako");
  EXPECT_EQ(signIn.reportResult, S_OK);
}

TEST_F(DialogScene, ASessionDisconnectStopsThePasswordDialog) {
  StartFirstSignInDialog(CDialogScript{});
  ASSERT_TRUE(replay.PumpUntil([&] { return dialogs.Running() == 1; }));
  SendSessionChange(WTS_CONSOLE_DISCONNECT);
  EXPECT_EQ(dialogs.Stops(), 1);
  EXPECT_EQ(dialogs.Running(), 0);
}

TEST_F(DialogScene, ASessionDisconnectStopsTheRescueDialog) {
  WriteSettings({Entry(kTaro, kWithStoredPassword, 1)});
  ASSERT_EQ(replay.Begin(CPUS_LOGON), S_OK);
  CClickTarget target;
  replay.PumpFor(200);
  ASSERT_TRUE(DisplayTest::ClickAt(200, 180, {VK_CONTROL, VK_SHIFT}));
  ASSERT_TRUE(replay.PumpUntil([&] { return dialogs.Running() == 1; }, 5000)) << "no rescue dialog";
  ASSERT_EQ(dialogs.Starts()[0].kind, CDialogStart::Kind::kRescue);
  SendSessionChange(WTS_REMOTE_DISCONNECT);
  EXPECT_EQ(dialogs.Stops(), 1);
  EXPECT_EQ(dialogs.Running(), 0);
}

}  // namespace
