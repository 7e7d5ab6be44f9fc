// The password dialog's thread over a fake core whose link is the real one, against stand-in
// agents beside this program: the race between the local dialog and the agents, the ways
// answers wake the thread, the time the owner waits, and the dialog as a person sees it.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "credentialprovider/agentlink/cp_ui_manager_impl.h"
#include "credentialprovider/dialogs/input_password_dlg_thread.h"
#include "credentialprovider/dialogs/tests/dialog_test_support.h"
#include "credentialprovider/dialogs/tests/thread_test_support.h"
#include "credentialprovider/passworddialog/password_dialog_ids.h"
#include "testing/agentstub/ordered_process_source.h"
#include "testing/agentstub/stand_in_agent.h"

namespace {

using namespace DialogTest;
using namespace Quorvel::CredentialProviderUICommand;
using CredentialProvider::CCPUIManagerImpl;
using CredentialProvider::CInputPasswordDlgThread;
using CredentialProvider::ICPUIManager;
using Testing::CStandInAgent;
using Clock = std::chrono::steady_clock;

const std::wstring kCaption = Wide(u"Tavi ミルダン5 Pro");

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A password dialog thread with its agents, as the provider starts it.
struct CPasswordScene {
  CorePtr core = MakeCore();
  std::vector<std::unique_ptr<CStandInAgent>> agents;
  CThreadListener listener;
  std::unique_ptr<CInputPasswordDlgThread> thread;

  // The link asks the agents in the order they were started.
  void StartAgents(const std::vector<const char*>& modes) {
    for (const char* mode : modes) {
      agents.push_back(std::make_unique<CStandInAgent>(mode));
      ASSERT_TRUE(agents.back()->Ready()) << mode;
    }
    core->makeLink = [this] {
      std::vector<std::uint32_t> order;
      for (const auto& agent : agents) order.push_back(agent->Id());
      return Object::CObject<ICPUIManager>(new CCPUIManagerImpl(
          [order] { return std::make_unique<Testing::COrderedProcessSource>(order); }));
    };
  }
  void Start(const CInputPasswordParam& request) {
    thread = CredentialProvider::StartInputPasswordDlgThread(*core, &listener, request);
    ASSERT_NE(nullptr, thread);
  }
  CStandInAgent& Agent(std::size_t i) { return *agents.at(i); }
  // The thread fired its exit event, fired it once, and ended without being made to.
  void ExpectEndedByItself() {
    ASSERT_TRUE(listener.WaitForExit());
    EXPECT_TRUE(Framework::QuitThreadAndWait(*thread)) << "the owner's wait found the thread ended by itself";
    const auto events = listener.Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ("exit", events.back());
    EXPECT_EQ(1, std::count(events.begin(), events.end(), std::string("exit")));
    EXPECT_EQ(nullptr, FindOwnWindow(kCaption)) << "no dialog is left";
  }
};

// Types into the dialog's masked edit and presses OK.
void TypeAndPressOK(HWND dialog, const std::u16string& password, std::size_t bytes) {
  ASSERT_TRUE(FocusControl(dialog, IDC_PASSWORD_EDIT));
  ASSERT_TRUE(TypeText(Wide(password.c_str())));
  ASSERT_TRUE(WaitForTextLength(dialog, IDC_PASSWORD_EDIT, bytes));
  EXPECT_EQ(std::string(bytes, '\xD7'), ItemTextA(dialog, IDC_PASSWORD_EDIT)) << "masks only";
  PostClick(dialog, IDOK);
}

struct RaceCase {
  const char* name;
  std::vector<const char*> agents;
  CInputPasswordParam request;
  // What the person (or the owner) does once the dialog is up; none: the dialog may never be
  // seen (it ends at once, or an agent's answer closes it first).
  std::function<void(CPasswordScene&, HWND dialog)> act;
  // The password of the one value event, or none for no value event.
  std::optional<std::u16string> password;
  // Lines each agent must have logged.
  std::vector<std::vector<const char*>> logs;
};

const RaceCase kRaceCases[] = {
    {"AnAgentAnswersFirst", {"serve", "hold", "hold"}, Request(kDialogKeyAndPassword, {kTaro}), nullptr,
     u"pw-taro", {{"show 2 1", "sent-answer ok"}, {"show 2 1", "cancel"}, {"show 2 1", "cancel"}}},
    {"TheLocalOKWinsOverHeldAgents", {"hold", "hold"}, Request(kDialogKeyAndPassword, {kTaro}),
     [](CPasswordScene&, HWND dialog) { TypeAndPressOK(dialog, u"local-1", 7); }, u"local-1",
     {{"show 2 1", "cancel"}, {"show 2 1", "cancel"}}},
    {"LocalCancel", {"hold"}, Request(kDialogKeyAndPassword, {kTaro}),
     [](CPasswordScene&, HWND dialog) { PostClick(dialog, IDCANCEL); }, std::nullopt, {{"show 2 1", "cancel"}}},
    {"AnAgentCancels", {"serve", "hold"}, Request(kDialogFirstSignIn, {kHanako}), nullptr, std::nullopt,
     {{"show 3 1", "sent-cancel ok"}, {"show 3 1", "cancel"}}},
    {"ModeZeroEndsAtOnce", {"hold"}, Request(0, {kTaro}), nullptr, std::nullopt, {{"cancel"}}},
    {"NoSelectionGivesNoValue", {"hold"}, Request(kDialogPasswordOnly, {kTaro, kHanako, kJiro}),
     [](CPasswordScene&, HWND dialog) {
       ::SendMessageW(::GetDlgItem(dialog, IDC_PASSWORD_USERS), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
       PostClick(dialog, IDOK);
     },
     std::nullopt, {{"show 1 3", "cancel"}}},
    {"TheOwnerQuitsWhileTheDialogIsOpen", {"hold"}, Request(kDialogKeyAndPassword, {kTaro}),
     [](CPasswordScene& s, HWND) { EXPECT_TRUE(Framework::QuitThreadAndWait(*s.thread)); }, std::nullopt,
     {{"show 2 1", "cancel"}}},
};

class PasswordDialogRace : public ::testing::TestWithParam<RaceCase> {};

TEST_P(PasswordDialogRace, Case) {
  const RaceCase& c = GetParam();
  CPasswordScene scene;
  ASSERT_NO_FATAL_FAILURE(scene.StartAgents(c.agents));
  ASSERT_NO_FATAL_FAILURE(scene.Start(c.request));
  if (c.act) {
    const HWND dialog = WaitForOwnWindow(kCaption);
    ASSERT_NE(nullptr, dialog);
    c.act(scene, dialog);
  }
  ASSERT_NO_FATAL_FAILURE(scene.ExpectEndedByItself());
  const auto values = scene.listener.Values();
  if (c.password) {
    ASSERT_EQ(1u, values.size());
    EXPECT_EQ(*c.password, values[0].password);
    EXPECT_EQ(c.request.GetMode(), values[0].mode);
    EXPECT_EQ(c.request.GetUsers()[0].GetAccount(), values[0].account);
    EXPECT_EQ(c.request.GetUsers()[0].GetUserValue(), values[0].userValue);
  } else {
    EXPECT_TRUE(values.empty());
  }
  for (std::size_t i = 0; i < c.logs.size(); ++i) {
    for (const char* line : c.logs[i]) EXPECT_TRUE(scene.Agent(i).LogHas(line)) << "agent " << i << ": " << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PasswordDialogRace, ::testing::ValuesIn(kRaceCases),
                         [](const ::testing::TestParamInfo<RaceCase>& info) { return info.param.name; });

TEST(PasswordDialogWakeUps, ForgedThreadMessagesDoNothing) {
  CPasswordScene scene;
  ASSERT_NO_FATAL_FAILURE(scene.Start(Request(kDialogKeyAndPassword, {kTaro})));
  const HWND dialog = WaitForOwnWindow(kCaption);
  ASSERT_NE(nullptr, dialog);
  // What an answer used to be: a thread message with a pointer in it, and a cancellation.
  EXPECT_TRUE(::PostThreadMessageA(scene.thread->ThreadId(), WM_APP + 1, 1, 0x12345678));
  EXPECT_TRUE(::PostThreadMessageA(scene.thread->ThreadId(), WM_APP + 1, 2, 0));
  Sleep(300);
  EXPECT_TRUE(::IsWindowVisible(dialog));
  EXPECT_TRUE(scene.listener.Events().empty());
  PostClick(dialog, IDCANCEL);
  ASSERT_NO_FATAL_FAILURE(scene.ExpectEndedByItself());
  EXPECT_TRUE(scene.listener.Values().empty());
}

TEST(PasswordDialogWakeUps, AnAnswerArrivesWhileTheSystemMenuIsOpen) {
  CPasswordScene scene;
  ASSERT_NO_FATAL_FAILURE(scene.StartAgents({"delayed:1500"}));
  ASSERT_NO_FATAL_FAILURE(scene.Start(Request(kDialogKeyAndPassword, {kTaro})));
  const HWND dialog = WaitForOwnWindow(kCaption);
  ASSERT_NE(nullptr, dialog);
  // The system menu runs a loop of its own on the dialog's thread.
  ::PostMessageW(dialog, WM_SYSCOMMAND, SC_KEYMENU, ' ');
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  const DWORD dialogThread = ::GetWindowThreadProcessId(dialog, nullptr);
  ASSERT_NE(nullptr, WaitForWindow([&]() -> HWND {
              return ::GetGUIThreadInfo(dialogThread, &info) && (info.flags & GUI_INMENUMODE) ? dialog : nullptr;
            }));
  ASSERT_NO_FATAL_FAILURE(scene.ExpectEndedByItself());
  const auto values = scene.listener.Values();
  ASSERT_EQ(1u, values.size());
  EXPECT_EQ(u"pw-taro", values[0].password);
}

TEST(PasswordDialogWakeUps, OnlyTheFirstAnswerCounts) {
  CPasswordScene scene;
  ASSERT_NO_FATAL_FAILURE(scene.Start(Request(kDialogKeyAndPassword, {kTaro})));
  ASSERT_NE(nullptr, WaitForOwnWindow(kCaption));
  // Two answers as the server thread hands them over, one right after the other.
  CInputPasswordValue first;
  first.SetMode(kDialogKeyAndPassword);
  first.SetAccount("taro");
  first.SetUserValue(7);
  first.SetPassword(u"first");
  CInputPasswordValue second = first;
  second.SetPassword(u"second");
  scene.thread->OnInputPassword(first);
  scene.thread->OnInputPassword(second);
  scene.thread->OnInputPasswordCanceled();
  ASSERT_NO_FATAL_FAILURE(scene.ExpectEndedByItself());
  // And one after the end.
  scene.thread->OnInputPassword(second);
  Sleep(100);
  const auto values = scene.listener.Values();
  ASSERT_EQ(1u, values.size());
  EXPECT_EQ(u"first", values[0].password);
  EXPECT_EQ((std::vector<std::string>{"value", "exit"}), scene.listener.Events());
}

TEST(PasswordDialogTime, AgentsThatStallOnCancelStillLetTheThreadEndByItself) {
  CPasswordScene scene;
  ASSERT_NO_FATAL_FAILURE(scene.StartAgents({"stall-on-cancel", "stall-on-cancel"}));
  ASSERT_NO_FATAL_FAILURE(scene.Start(Request(kDialogKeyAndPassword, {kTaro})));
  const HWND dialog = WaitForOwnWindow(kCaption);
  ASSERT_NE(nullptr, dialog);
  ASSERT_TRUE(scene.Agent(1).LogHas("show 2 1"));
  const auto start = Clock::now();
  PostClick(dialog, IDCANCEL);
  // Within the 10 s the owner waits before it would terminate the thread.
  ASSERT_TRUE(scene.listener.WaitForExit(10000));
  EXPECT_LT(SecondsSince(start), 8.0);
  ASSERT_NO_FATAL_FAILURE(scene.ExpectEndedByItself());
  EXPECT_TRUE(scene.Agent(0).LogHas("stall 5"));
}

TEST(PasswordDialogTime, SilentAgentsDelayTheDialogABoundedTime) {
  CPasswordScene scene;
  ASSERT_NO_FATAL_FAILURE(scene.StartAgents({"silent", "silent"}));
  const auto start = Clock::now();
  ASSERT_NO_FATAL_FAILURE(scene.Start(Request(kDialogKeyAndPassword, {kTaro})));
  const HWND dialog = WaitForOwnWindow(kCaption);
  ASSERT_NE(nullptr, dialog);
  EXPECT_LT(SecondsSince(start), 3.5);
  PostClick(dialog, IDCANCEL);
  ASSERT_NO_FATAL_FAILURE(scene.ExpectEndedByItself());
}

// The password dialog of each kind of request, as a person sees it and types into it.
struct ViewCase {
  const char* name;
  CInputPasswordParam request;
  const char16_t* prompt;
  bool list;
  const char16_t* user;  // the single-user view's text, or the list's first entry
};

const ViewCase kViewCases[] = {
    {"password_only_list", Request(kDialogPasswordOnly, {kTaro, kHanako}), u"パスワードを入力してください。", true,
     u"山田 太郎"},
    {"password_only_one_user", Request(kDialogPasswordOnly, {kHanako}), u"パスワードを入力してください。", false,
     u"花子"},
    {"key_and_password", Request(kDialogKeyAndPassword, {kTaro}), u"USB機器を装着し、パスワードを入力してください。",
     false, u"山田 太郎"},
    {"first_sign_in", Request(kDialogFirstSignIn, {kHanako}),
     u"初回サインインです。USB機器を装着し、パスワードを入力してください。", false, u"花子"},
};

class PasswordDialogAsSeen : public ::testing::TestWithParam<ViewCase> {};

TEST_P(PasswordDialogAsSeen, Case) {
  const ViewCase& c = GetParam();
  CPasswordScene scene;
  ASSERT_NO_FATAL_FAILURE(scene.Start(c.request));
  const HWND dialog = WaitForOwnWindow(kCaption);
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(Wide(c.prompt), ItemText(dialog, IDC_PASSWORD_PROMPT));
  EXPECT_TRUE(HasChildText(dialog, Wide(u"パスワード")));
  EXPECT_EQ(Wide(u"OK"), ItemText(dialog, IDOK));
  EXPECT_EQ(Wide(u"キャンセル"), ItemText(dialog, IDCANCEL));
  const HWND list = ::GetDlgItem(dialog, IDC_PASSWORD_USERS);
  EXPECT_EQ(c.list, ::IsWindowVisible(list) != FALSE);
  if (c.list) {
    wchar_t first[128] = {};
    ::SendMessageW(list, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_EQ(Wide(c.user), first);
  } else {
    EXPECT_EQ(Wide(c.user), ItemText(dialog, IDC_PASSWORD_USER));
  }
  // Single-byte characters, then a double-byte one, which must reach the edit whole.
  ASSERT_TRUE(FocusControl(dialog, IDC_PASSWORD_EDIT));
  ASSERT_TRUE(TypeText(L"Ab1"));
  ASSERT_TRUE(WaitForTextLength(dialog, IDC_PASSWORD_EDIT, 3));
  ASSERT_TRUE(TypeText(Wide(u"山")));
  ASSERT_TRUE(WaitForTextLength(dialog, IDC_PASSWORD_EDIT, 5));
  EXPECT_EQ(std::string(5, '\xD7'), ItemTextA(dialog, IDC_PASSWORD_EDIT)) << "masks only";
  SaveScreenshot(dialog, (std::string("provider_password_dialog_110_") + c.name).c_str());
  PostClick(dialog, IDOK);
  ASSERT_NO_FATAL_FAILURE(scene.ExpectEndedByItself());
  const auto values = scene.listener.Values();
  ASSERT_EQ(1u, values.size());
  EXPECT_EQ(u"Ab1山", values[0].password);
  EXPECT_EQ(c.request.GetUsers()[0].GetAccount(), values[0].account);
}

INSTANTIATE_TEST_SUITE_P(Cases, PasswordDialogAsSeen, ::testing::ValuesIn(kViewCases),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

}  // namespace
