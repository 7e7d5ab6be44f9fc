// The rescue path from StartRescueDlgThread over a fake core: the rescue dialog (111) as a
// person sees and uses it, and its Settings button through the authentication dialog (112)
// to the sign-in options (113), with the core's events fired from the test thread as the
// logon UI's thread fires them.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "credentialprovider/dialogs/dialog_resources.h"
#include "credentialprovider/dialogs/rescue_dlg_thread.h"
#include "credentialprovider/dialogs/tests/dialog_test_support.h"
#include "credentialprovider/dialogs/tests/thread_test_support.h"
#include "credentialprovider/passworddialog/password_dialog_ids.h"

namespace {

using namespace DialogTest;
using namespace Quorvel::CredentialProviderUICommand;
using CredentialProvider::CRescueDlgThread;

// Drives the rescue thread through real windows: the tests start it over the fake core, find its
// dialogs by caption or by owner, press buttons and type, and then check what reached the listener
// and the core. CRescueScene holds what the steps share, and Start has to run first because it
// fills in the thread and the rescue window. ExpectEndedByItself belongs at the end, once the
// rescue dialog has been closed or when none was due. The sign-in cases follow the value to the
// listener, while the settings tests follow the Settings button and the core's answers.
const std::wstring kCaption = Wide(u"Tavi ミルダン5 Pro");
const std::wstring kSettingsCaption = Wide(u"Tavi ミルダン5 Pro サインイン設定");
// Spelled out as a wide resource because IDI_INFORMATION follows the UNICODE setting, while
// LoadIconW needs a wide pointer.
const LPCWSTR kInformationIcon = MAKEINTRESOURCEW(32516);  // IDI_INFORMATION

// Member order matters: destruction runs backwards, so the thread object goes before the listener
// and the core it was started with.
struct CRescueScene {
  CorePtr core = MakeCore();
  CThreadListener listener;
  std::unique_ptr<CRescueDlgThread> thread;
  HWND rescue = nullptr;

  // With shown false the window is not awaited and rescue stays null, so such a scene can only be
  // checked for its end.
  void Start(const CInputPasswordParam& request, bool shown = true) {
    thread = CredentialProvider::StartRescueDlgThread(*core, &listener, request);
    ASSERT_NE(nullptr, thread);
    if (!shown) return;
    rescue = WaitForOwnWindow(kCaption);
    ASSERT_NE(nullptr, rescue);
  }
  // Presses Settings and answers the authentication dialog that opens over the rescue dialog.
  HWND OpenAuthentication() {
    PostClick(rescue, IDC_RESCUE_SETTINGS);
    // Looked up by owner because the authentication dialog has the same caption as the rescue
    // dialog.
    return WaitForOwnedWindow(rescue);
  }
  // The exit event is awaited before QuitThreadAndWait, so the thread is seen to finish without
  // the owner's request. The events are compared as a whole list, so an extra, missing or
  // misplaced one fails. A listener count of 0 shows that the core is left with no pointer to a
  // closed dialog.
  void ExpectEndedByItself(const std::vector<std::string>& events) {
    ASSERT_TRUE(listener.WaitForExit());
    EXPECT_TRUE(Framework::QuitThreadAndWait(*thread));
    EXPECT_EQ(events, listener.Events());
    EXPECT_EQ(0u, core->ListenerCount());
  }
};

// Three requests have another mode; the fourth has the right mode but no users, and must end
// without a dialog as well.
TEST(RescueDialog, RequestsThatAreNotPasswordOnlyEndAtOnce) {
  for (const auto& request : {Request(kDialogKeyAndPassword, {kTaro}), Request(kDialogFirstSignIn, {kTaro}),
                              Request(0, {kTaro}), Request(kDialogPasswordOnly, {})}) {
    CRescueScene scene;
    ASSERT_NO_FATAL_FAILURE(scene.Start(request, false));
    ASSERT_NO_FATAL_FAILURE(scene.ExpectEndedByItself({"exit"})) << request.GetMode();
    EXPECT_EQ(nullptr, FindOwnWindow(kCaption));
  }
}

struct SignInCase {
  const char* name;
  CInputPasswordParam request;
  int pick;  // the list entry chosen, or -1 for the single-user view
  const char* account;
};

// Entries count from 0, so pick 1 of taro, hanako, jiro is hanako. Choosing an entry other than
// the first catches a thread that ignores the selection.
const SignInCase kSignInCases[] = {
    {"one_user", Request(kDialogPasswordOnly, {kHanako}), -1, "hanako"},
    {"several_users", Request(kDialogPasswordOnly, {kTaro, kHanako, kJiro}), 1, "hanako"},
};

class RescueSignIn : public ::testing::TestWithParam<SignInCase> {};

TEST_P(RescueSignIn, GivesTheValueThenTheExit) {
  const SignInCase& c = GetParam();
  CRescueScene scene;
  ASSERT_NO_FATAL_FAILURE(scene.Start(c.request));
  const HWND dialog = scene.rescue;
  EXPECT_EQ(Wide(u"パスワードを入力してください。"), ItemText(dialog, IDC_PASSWORD_PROMPT));
  EXPECT_EQ(Wide(u"設定..."), ItemText(dialog, IDC_RESCUE_SETTINGS));
  EXPECT_EQ(Wide(u"サインイン"), ItemText(dialog, IDOK));
  EXPECT_EQ(Wide(u"キャンセル"), ItemText(dialog, IDCANCEL));
  EXPECT_TRUE(HasChildText(dialog, Wide(u"パスワード")));
  // pick also tells which view to expect: 1 needs a visible user list, -1 a hidden one.
  EXPECT_EQ(c.pick >= 0, ::IsWindowVisible(::GetDlgItem(dialog, IDC_PASSWORD_USERS)) != FALSE);
  // CB_SETCURSEL sends no CBN_SELCHANGE to the dialog, so the account has to come from the list's
  // selection and not from a notification.
  if (c.pick >= 0) {
    ::SendMessageW(::GetDlgItem(dialog, IDC_PASSWORD_USERS), CB_SETCURSEL, static_cast<WPARAM>(c.pick), 0);
  } else {
    EXPECT_EQ(Wide(u"花子"), ItemText(dialog, IDC_PASSWORD_USER));
  }
  ASSERT_TRUE(FocusControl(dialog, IDC_PASSWORD_EDIT));
  ASSERT_TRUE(TypeText(Wide(u"pw山")));
  // The length counts ANSI bytes: p and w take one each and 山 takes two, which makes 4, although
  // the value delivered below has three characters.
  ASSERT_TRUE(WaitForTextLength(dialog, IDC_PASSWORD_EDIT, 4));
  EXPECT_EQ(std::string(4, '\xD7'), ItemTextA(dialog, IDC_PASSWORD_EDIT)) << "masks only";
  SaveScreenshot(dialog, (std::string("provider_rescue_dialog_111_") + c.name).c_str());
  PostClick(dialog, IDOK);
  ASSERT_NO_FATAL_FAILURE(scene.ExpectEndedByItself({"value", "exit"}));
  const auto values = scene.listener.Values();
  ASSERT_EQ(1u, values.size());
  EXPECT_EQ(kDialogPasswordOnly, values[0].mode);
  EXPECT_EQ(c.account, values[0].account);
  EXPECT_EQ(u"pw山", values[0].password);
}

// GoogleTest needs these names to be unique and made of letters, digits and underscores. They also
// end the screenshot names.
INSTANTIATE_TEST_SUITE_P(Cases, RescueSignIn, ::testing::ValuesIn(kSignInCases),
                         [](const ::testing::TestParamInfo<SignInCase>& info) { return info.param.name; });

TEST(RescueSettings, CancelInTheAuthenticationNeverOpensTheOptions) {
  CRescueScene scene;
  ASSERT_NO_FATAL_FAILURE(scene.Start(Request(kDialogPasswordOnly, {kTaro})));
  const HWND authentication = scene.OpenAuthentication();
  ASSERT_NE(nullptr, authentication);
  EXPECT_EQ(kCaption, WindowTextOf(authentication));
  EXPECT_FALSE(::IsWindowEnabled(scene.rescue)) << "modal over the rescue dialog";
  PostClick(authentication, IDCANCEL);
  ASSERT_TRUE(WaitUntilGone(authentication));
  // Nothing signals that a window will not open, so a fixed pause gives a wrongly opened options
  // dialog time to appear.
  Sleep(200);
  EXPECT_EQ(nullptr, FindOwnWindow(kSettingsCaption));
  // Catches options that were read from the core even if their window was missed.
  EXPECT_EQ(0, scene.core->SignInReads());
  EXPECT_TRUE(::IsWindowVisible(scene.rescue)) << "the rescue dialog stays open";
  PostClick(scene.rescue, IDCANCEL);
  ASSERT_NO_FATAL_FAILURE(scene.ExpectEndedByItself({"exit"}));
}

TEST(RescueSettings, APresentKeyGoesStraightToTheOptions) {
  CRescueScene scene;
  // 0 is the answer that lets the user through; with the fake core's default answer the
  // authentication dialog opens instead.
  scene.core->authorize = 0;
  ASSERT_NO_FATAL_FAILURE(scene.Start(Request(kDialogPasswordOnly, {kTaro})));
  PostClick(scene.rescue, IDC_RESCUE_SETTINGS);
  const HWND options = WaitForOwnWindow(kSettingsCaption);
  ASSERT_NE(nullptr, options);
  EXPECT_EQ(scene.rescue, ::GetWindow(options, GW_OWNER));
  EXPECT_EQ(1u, scene.core->Authorizations().size()) << "asked once, without a password";
  // The end of the test checks that this listener has been removed again.
  EXPECT_EQ(1, scene.core->AddedListeners());
  PostClick(options, IDCANCEL);
  ASSERT_TRUE(WaitUntilGone(options));
  EXPECT_TRUE(::IsWindowVisible(scene.rescue));
  PostClick(scene.rescue, IDCANCEL);
  ASSERT_NO_FATAL_FAILURE(scene.ExpectEndedByItself({"exit"}));
}

TEST(RescueSettings, AKeyPluggedInWhileTheAuthenticationIsOpenLetsTheUserThrough) {
  CRescueScene scene;
  ASSERT_NO_FATAL_FAILURE(scene.Start(Request(kDialogPasswordOnly, {kTaro})));
  const HWND authentication = scene.OpenAuthentication();
  ASSERT_NE(nullptr, authentication);
  // Events that change nothing: the key is still missing, the session is still connected.
  scene.core->FireUsbChange();
  scene.core->FireEnableChange(1);
  Sleep(200);
  EXPECT_TRUE(::IsWindowVisible(authentication));
  // The answer must change before the event fires, because the event makes the dialog ask the core
  // again. In the other order it would still hear that the key is missing and stay open.
  scene.core->authorize = 0;
  scene.core->FireUsbChange();
  ASSERT_TRUE(WaitUntilGone(authentication));
  const HWND options = WaitForOwnWindow(kSettingsCaption);
  ASSERT_NE(nullptr, options);
  PostClick(options, IDCANCEL);
  ASSERT_TRUE(WaitUntilGone(options));
  PostClick(scene.rescue, IDCANCEL);
  ASSERT_NO_FATAL_FAILURE(scene.ExpectEndedByItself({"exit"}));
}

TEST(RescueSettings, ADisconnectCancelsTheAuthentication) {
  CRescueScene scene;
  ASSERT_NO_FATAL_FAILURE(scene.Start(Request(kDialogPasswordOnly, {kTaro})));
  const HWND authentication = scene.OpenAuthentication();
  ASSERT_NE(nullptr, authentication);
  // The join returns only after FireEnableChange has, so the event has been delivered before the
  // wait begins.
  std::thread([&] { scene.core->FireEnableChange(0); }).join();
  ASSERT_TRUE(WaitUntilGone(authentication));
  Sleep(200);
  EXPECT_EQ(0, scene.core->SignInReads()) << "the options never open";
  EXPECT_TRUE(::IsWindowVisible(scene.rescue));
  PostClick(scene.rescue, IDCANCEL);
  ASSERT_NO_FATAL_FAILURE(scene.ExpectEndedByItself({"exit"}));
}

TEST(RescueSettings, ADisconnectWhileTheProviderQuitsTheThread) {
  CRescueScene scene;
  ASSERT_NO_FATAL_FAILURE(scene.Start(Request(kDialogPasswordOnly, {kTaro})));
  ASSERT_NE(nullptr, scene.OpenAuthentication());
  // The logon UI's thread fires the disconnect again and again while the provider, answering
  // it, quits the rescue thread.
  std::atomic<bool> stop{false};
  // Repeated firing makes it likely that an event arrives just as the listener is being removed.
  std::thread logonThread([&] {
    while (!stop) scene.core->FireEnableChange(0);
  });
  // Here the quit request comes while both dialogs are open, so both have to close for the wait to
  // succeed. EXPECT lets the test go on to the join: returning with logonThread still joinable
  // would end the whole program.
  EXPECT_TRUE(Framework::QuitThreadAndWait(*scene.thread)) << "ended by itself";
  // Events keep coming for a while after the thread has ended, so a listener left behind would
  // still be called.
  Sleep(100);
  stop = true;
  logonThread.join();
  EXPECT_EQ(std::vector<std::string>{"exit"}, scene.listener.Events());
  EXPECT_EQ(0, scene.core->SignInReads());
  EXPECT_EQ(0u, scene.core->ListenerCount());
}

// Presses OK in the authentication dialog and answers its message.
void ExpectRefusal(HWND authentication, const char16_t* text) {
  PostClick(authentication, IDOK);
  const HWND box = WaitForOwnedWindow(authentication);
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(kCaption, WindowTextOf(box));
  EXPECT_TRUE(HasChildText(box, Wide(text)));
  // Standard system icons are shared, so equal handles mean the same icon.
  EXPECT_EQ(::LoadIconW(nullptr, kInformationIcon), MessageBoxIcon(box));
  ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  // The dialog is disabled while its message box is up, so later typing has to wait until the box
  // is gone.
  ASSERT_TRUE(WaitUntilGone(box));
  EXPECT_TRUE(::IsWindowVisible(authentication)) << "the dialog stays open after the message";
}

// Clears what an earlier attempt left: without that, "lock-pw" after "wrong" would give 12 bytes
// and not 7. Waiting for the full length keeps a following OK from overtaking the keystrokes.
void TypeInto(HWND dialog, int id, const wchar_t* text, std::size_t bytes) {
  ::SetDlgItemTextW(dialog, id, L"");
  ASSERT_TRUE(WaitForTextLength(dialog, id, 0));
  ASSERT_TRUE(FocusControl(dialog, id));
  ASSERT_TRUE(TypeText(text));
  ASSERT_TRUE(WaitForTextLength(dialog, id, bytes));
}

TEST(RescueSettings, TheWayThroughToAChangedOption) {
  CRescueScene scene;
  scene.core->acceptedPassword = "lock-pw";
  scene.core->signIn.keySignIn = 1;
  scene.core->signIn.option = 3;
  scene.core->signIn.allowOther = 1;
  ASSERT_NO_FATAL_FAILURE(scene.Start(Request(kDialogPasswordOnly, {kTaro})));
  const HWND authentication = scene.OpenAuthentication();
  ASSERT_NE(nullptr, authentication);
  // The edit is still empty here, and an empty password brings the request for the key and not the
  // wrong-password text.
  ASSERT_NO_FATAL_FAILURE(ExpectRefusal(authentication, u"鍵を装着してください。"));
  ASSERT_NO_FATAL_FAILURE(TypeInto(authentication, IDC_AUTH_PASSWORD, L"wrong", 5));
  ASSERT_NO_FATAL_FAILURE(ExpectRefusal(authentication, u"パスワードが違います。"));
  ASSERT_NO_FATAL_FAILURE(TypeInto(authentication, IDC_AUTH_PASSWORD, L"lock-pw", 7));
  PostClick(authentication, IDOK);
  const HWND options = WaitForOwnWindow(kSettingsCaption);
  ASSERT_NE(nullptr, options);
  // The box states the opposite of the stored value: allowOther 1 shows unchecked, and the click
  // that checks it makes the wanted value 0.
  EXPECT_EQ(BST_UNCHECKED, ::IsDlgButtonChecked(options, IDC_FORBID_OTHER_SIGN_IN));
  Click(options, IDC_FORBID_OTHER_SIGN_IN);
  PostClick(options, IDOK);
  ASSERT_TRUE(WaitUntilGone(options));
  const auto writes = scene.core->SignInWrites();
  ASSERT_EQ(1u, writes.size());
  // keySignIn 1 and option 3 must come back as they were set above, since only the check box was
  // touched.
  EXPECT_EQ(1, writes[0].wanted.keySignIn);
  EXPECT_EQ(3, writes[0].wanted.option);
  EXPECT_EQ(0, writes[0].wanted.allowOther);
  EXPECT_TRUE(::IsWindowVisible(scene.rescue)) << "the rescue dialog stays open";
  PostClick(scene.rescue, IDCANCEL);
  ASSERT_NO_FATAL_FAILURE(scene.ExpectEndedByItself({"exit"}));
}

}  // namespace
