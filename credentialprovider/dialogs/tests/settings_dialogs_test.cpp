// The authentication (112) and sign-in options (113) dialogs over a fake core, each on a
// thread of its own as the rescue dialog runs them, driven from the test thread as a person
// and the core's thread would.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "credentialprovider/dialogs/dialog_resources.h"
#include "credentialprovider/dialogs/quorvel_auth_dlg.h"
#include "credentialprovider/dialogs/quorvel_sign_in_setting_dlg.h"
#include "credentialprovider/dialogs/tests/dialog_test_support.h"
#include "credentialprovider/dialogs/tests/thread_test_support.h"
#include "testing/scriptedcore/scripted_core.h"

namespace {

using namespace DialogTest;
using CredentialProvider::CQuorvelAuthDlg;
using CredentialProvider::CQuorvelSignInSettingDlg;
using Testing::CScriptedCore;

const std::wstring kCaption = Wide(u"Tavi ミルダン5 Pro");
const std::wstring kSettingsCaption = Wide(u"Tavi ミルダン5 Pro サインイン設定");
// IDI_ERROR, whose macro this build spells for the multibyte calls.
const LPCWSTR kErrorIcon = MAKEINTRESOURCEW(32513);

// One of the dialogs over the core, modal on a thread of its own as the rescue dialog runs it.
template <class Dialog>
class CDialogRun : public CBodyThread {
 public:
  explicit CDialogRun(CScriptedCore& core)
      : CBodyThread([&core] {
          Dialog dialog(core, nullptr);
          return dialog.DoModal();
        }) {}
};
using CAuthDialogRun = CDialogRun<CQuorvelAuthDlg>;
using CSignInSettingRun = CDialogRun<CQuorvelSignInSettingDlg>;

// Types `password` into the dialog's masked edit and checks that the edit shows masks only,
// one for each byte the multibyte edit keeps.
void TypePassword(HWND dialog, const std::u16string& password, std::size_t bytes) {
  ASSERT_TRUE(FocusControl(dialog, IDC_AUTH_PASSWORD));
  ASSERT_TRUE(TypeText(Wide(password.c_str())));
  ASSERT_TRUE(WaitForTextLength(dialog, IDC_AUTH_PASSWORD, bytes));
  EXPECT_EQ(std::string(bytes, '\xD7'), ItemTextA(dialog, IDC_AUTH_PASSWORD)) << "masks only";
}

TEST(AuthDialog, ShowsItsTextsAndTakesTheTypedPassword) {
  auto core = MakeCore();
  core->acceptedPassword = "Secret-7";
  CAuthDialogRun run(*core);
  ASSERT_TRUE(run.Start());
  const HWND dialog = WaitForOwnWindow(kCaption);
  ASSERT_NE(nullptr, dialog);
  EXPECT_TRUE(HasChildText(dialog, Wide(u"鍵を装着するかパスワードを入力してください")));
  EXPECT_TRUE(HasChildText(dialog, Wide(u"パスワード")));
  EXPECT_EQ(Wide(u"OK"), ItemText(dialog, IDOK));
  EXPECT_EQ(Wide(u"キャンセル"), ItemText(dialog, IDCANCEL));
  EXPECT_EQ(1u, core->ListenerCount()) << "the relay listens to the core";
  ASSERT_EQ(1u, core->Authorizations().size());
  EXPECT_EQ(std::nullopt, core->Authorizations()[0]) << "asked first without a password";

  TypePassword(dialog, u"Secret-7", 8);
  SaveScreenshot(dialog, "provider_auth_dialog_112");
  PostClick(dialog, IDOK);
  ASSERT_TRUE(run.Join());
  EXPECT_EQ(IDOK, run.Result());
  ASSERT_EQ(2u, core->Authorizations().size());
  EXPECT_EQ(std::optional<std::string>("Secret-7"), core->Authorizations()[1]);
  EXPECT_EQ(0u, core->ListenerCount());
  EXPECT_EQ(1, core->RemovedListeners());
}

TEST(AuthDialog, ADoubleByteCharacterTypedArrivesWhole) {
  auto core = MakeCore();
  core->acceptedPassword = "x\x8eR";  // x山 in code page 932
  CAuthDialogRun run(*core);
  ASSERT_TRUE(run.Start());
  const HWND dialog = WaitForOwnWindow(kCaption);
  ASSERT_NE(nullptr, dialog);
  TypePassword(dialog, u"x山", 3);
  PostClick(dialog, IDOK);
  ASSERT_TRUE(run.Join());
  EXPECT_EQ(IDOK, run.Result());
  EXPECT_EQ(std::optional<std::string>("x\x8eR"), core->Authorizations().back());
}

TEST(AuthDialog, ADisconnectCancelsItAndNothingReachesTheGoneDialog) {
  auto core = MakeCore();
  CAuthDialogRun run(*core);
  ASSERT_TRUE(run.Start());
  const HWND dialog = WaitForOwnWindow(kCaption);
  ASSERT_NE(nullptr, dialog);
  // The core's thread keeps firing while the dialog goes away and after it has gone.
  std::atomic<bool> stop{false};
  std::thread core_thread([&] {
    while (!stop) {
      core->FireEnableChange(0);
      core->FireUsbChange();
    }
  });
  ASSERT_TRUE(run.Join());
  Sleep(100);
  stop = true;
  core_thread.join();
  EXPECT_EQ(IDCANCEL, run.Result());
  EXPECT_EQ(0u, core->ListenerCount());
  EXPECT_EQ(1u, core->Authorizations().size()) << "no key change was handled after the disconnect";
}

TEST(SignInSettingDialog, ShowsTheCoresValues) {
  struct Case {
    int keySignIn;
    int allowOther;
    int keyChecked;
    int forbidChecked;
  };
  for (const Case c : {Case{1, 1, BST_CHECKED, BST_UNCHECKED}, Case{1, 0, BST_CHECKED, BST_CHECKED},
                       Case{0, 2, BST_UNCHECKED, BST_CHECKED}}) {
    auto core = MakeCore();
    core->signIn.keySignIn = c.keySignIn;
    core->signIn.allowOther = c.allowOther;
    CSignInSettingRun run(*core);
    ASSERT_TRUE(run.Start());
    const HWND dialog = WaitForOwnWindow(kSettingsCaption);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(c.keyChecked, ::IsDlgButtonChecked(dialog, IDC_KEY_SIGN_IN)) << c.keySignIn << c.allowOther;
    EXPECT_EQ(c.forbidChecked, ::IsDlgButtonChecked(dialog, IDC_FORBID_OTHER_SIGN_IN)) << c.keySignIn << c.allowOther;
    if (c.allowOther == 1) {
      const HWND keyBox = ::GetDlgItem(dialog, IDC_KEY_SIGN_IN);
      EXPECT_FALSE(::IsWindowVisible(keyBox));
      EXPECT_FALSE(::IsWindowEnabled(keyBox));
      EXPECT_EQ(Wide(u"鍵を装着してWindowsにサインインする"), ItemText(dialog, IDC_KEY_SIGN_IN));
      EXPECT_EQ(Wide(u"パスワードのみやPIN等、他のサインイン方法を禁止する"), ItemText(dialog, IDC_FORBID_OTHER_SIGN_IN));
      EXPECT_EQ(Wide(u"OK"), ItemText(dialog, IDOK));
      EXPECT_EQ(Wide(u"キャンセル"), ItemText(dialog, IDCANCEL));
      SaveScreenshot(dialog, "provider_sign_in_setting_dialog_113");
    }
    PostClick(dialog, IDCANCEL);
    ASSERT_TRUE(run.Join());
    EXPECT_EQ(IDCANCEL, run.Result());
    EXPECT_TRUE(core->SignInWrites().empty());
  }
}

TEST(SignInSettingDialog, OKWithoutAChangeWritesNothing) {
  auto core = MakeCore();
  core->signIn.allowOther = 0;
  CSignInSettingRun run(*core);
  ASSERT_TRUE(run.Start());
  const HWND dialog = WaitForOwnWindow(kSettingsCaption);
  ASSERT_NE(nullptr, dialog);
  PostClick(dialog, IDOK);
  ASSERT_TRUE(run.Join());
  EXPECT_EQ(IDOK, run.Result());
  EXPECT_TRUE(core->SignInWrites().empty());
}

TEST(SignInSettingDialog, AChangeGoesToTheCoreWithTheValuesItStartedFrom) {
  for (const int allowOther : {1, 0}) {
    auto core = MakeCore();
    core->signIn.keySignIn = 1;
    core->signIn.option = 5;
    core->signIn.allowOther = allowOther;
    CSignInSettingRun run(*core);
    ASSERT_TRUE(run.Start());
    const HWND dialog = WaitForOwnWindow(kSettingsCaption);
    ASSERT_NE(nullptr, dialog);
    Click(dialog, IDC_FORBID_OTHER_SIGN_IN);
    PostClick(dialog, IDOK);
    ASSERT_TRUE(run.Join());
    EXPECT_EQ(IDOK, run.Result());
    const auto writes = core->SignInWrites();
    ASSERT_EQ(1u, writes.size());
    EXPECT_EQ(1, writes[0].started.keySignIn);
    EXPECT_EQ(5, writes[0].started.option);
    EXPECT_EQ(allowOther, writes[0].started.allowOther);
    EXPECT_EQ(1, writes[0].wanted.keySignIn);
    EXPECT_EQ(5, writes[0].wanted.option);
    EXPECT_EQ(allowOther == 1 ? 0 : 1, writes[0].wanted.allowOther);
  }
}

TEST(SignInSettingDialog, AFailedSaveIsToldAndTheDialogStaysOpen) {
  auto core = MakeCore();
  core->signIn.allowOther = 1;
  core->setSignInResult = 0;
  CSignInSettingRun run(*core);
  ASSERT_TRUE(run.Start());
  const HWND dialog = WaitForOwnWindow(kSettingsCaption);
  ASSERT_NE(nullptr, dialog);
  Click(dialog, IDC_FORBID_OTHER_SIGN_IN);
  PostClick(dialog, IDOK);
  const HWND box = WaitForOwnedWindow(dialog);
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(kSettingsCaption, WindowTextOf(box));
  EXPECT_TRUE(HasChildText(box, Wide(u"不明なエラーが発生しました。")));
  EXPECT_EQ(::LoadIconW(nullptr, kErrorIcon), MessageBoxIcon(box));
  ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitUntilGone(box));
  EXPECT_TRUE(::IsWindow(dialog));
  EXPECT_EQ(1u, core->SignInWrites().size());
  PostClick(dialog, IDCANCEL);
  ASSERT_TRUE(run.Join());
  EXPECT_EQ(IDCANCEL, run.Result());
}

}  // namespace
