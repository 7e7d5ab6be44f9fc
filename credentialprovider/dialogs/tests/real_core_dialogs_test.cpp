// The rescue path over the real core and the real data folder: the sign-in options change in
// setting.dat, and a key plugged in reaches the authentication dialog through the core's
// listeners. The test thread is the core's owner thread, the logon UI's, and keeps pumping.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "credentialprovider/core/tests/core_test_support.h"
#include "credentialprovider/dialogs/dialog_resources.h"
#include "credentialprovider/dialogs/rescue_dlg_thread.h"
#include "credentialprovider/dialogs/tests/dialog_test_support.h"
#include "credentialprovider/dialogs/tests/thread_test_support.h"
#include "credentialprovider/passworddialog/password_dialog_ids.h"
#include "productdata/datafolder/path_mgr.h"

namespace {

using namespace CoreTest;
using namespace Quorvel::CredentialProviderUICommand;
using DialogTest::CThreadListener;
using DialogTest::FindOwnedWindow;
using DialogTest::FindOwnWindow;
using DialogTest::PostClick;
using DialogTest::Wide;

const std::wstring kCaption = Wide(u"Tavi ミルダン5 Pro");
const std::wstring kSettingsCaption = Wide(u"Tavi ミルダン5 Pro サインイン設定");
const std::string kAlice = "S-1-5-21-1-2-3-1001";

HWND PumpFor(const std::function<HWND()>& find) {
  HWND found = nullptr;
  PumpUntil([&] { return (found = find()) != nullptr; }, 10000);
  return found;
}

bool PumpUntilGone(HWND window) {
  return PumpUntil([window] { return !::IsWindow(window) || !::IsWindowVisible(window); }, 10000);
}

class RealCoreRescue : public CoreFixture {
 protected:
  // Settings whose lock password "secret" or the registered key 1 opens the sign-in options.
  void SaveLockedSettings(std::int32_t allowOther) {
    Quorvel::Setting::V3::CData settings = SettingsWith(1, {LocalEntry(kAlice, 1, KeyIds({1}))});
    settings.password.enabled = 1;
    settings.password.mode = 1;
    settings.password.digest = "5EBE2294ECD0E0F08EAB7690D2A6EE69";  // MD5 of "secret"
    settings.signIn.allowOther = allowOther;
    ASSERT_TRUE(SaveSettings(settings));
  }
  // The core with the provider object listening, so that it watches keys.
  void StartCore() {
    NewCore();
    ASSERT_EQ(1, core->AddEventListener(&provider));
  }
  void StartRescue() {
    thread = CredentialProvider::StartRescueDlgThread(*core, &listener, DialogTest::Request(kDialogPasswordOnly, {DialogTest::kTaro}));
    ASSERT_NE(nullptr, thread);
    rescue = PumpFor([] { return FindOwnWindow(kCaption); });
    ASSERT_NE(nullptr, rescue);
  }
  HWND OpenAuthentication() {
    PostClick(rescue, IDC_RESCUE_SETTINGS);
    return PumpFor([this] { return FindOwnedWindow(rescue); });
  }
  // Types the lock password into the authentication dialog and waits for the sign-in options.
  HWND PassAuthentication() {
    const HWND authentication = OpenAuthentication();
    if (authentication == nullptr) return nullptr;
    EXPECT_TRUE(DialogTest::FocusControl(authentication, IDC_AUTH_PASSWORD));
    EXPECT_TRUE(DialogTest::TypeText(L"secret"));
    PumpUntil([&] { return DialogTest::ItemText(authentication, IDC_AUTH_PASSWORD).size() == 6; });
    PostClick(authentication, IDOK);
    return PumpFor([] { return FindOwnWindow(kSettingsCaption); });
  }
  void EndRescue() {
    PostClick(rescue, IDCANCEL);
    ASSERT_TRUE(PumpUntil([this] { return !thread->IsRunning(); }, 10000));
    EXPECT_TRUE(Framework::QuitThreadAndWait(*thread));
    EXPECT_EQ(std::vector<std::string>{"exit"}, listener.Events());
    core->RemoveEventListener(&provider);
  }
  Quorvel::Setting::V2::CSignInData Stored() {
    Quorvel::Setting::V3::CData settings;
    EXPECT_TRUE(LoadSettings(settings));
    return settings.signIn;
  }

  CRecordingListener provider;
  CThreadListener listener;
  std::unique_ptr<CredentialProvider::CRescueDlgThread> thread;
  HWND rescue = nullptr;
};

TEST_F(RealCoreRescue, TheOptionsChangeOnlyWhatTheyShowInSettingDat) {
  ASSERT_NO_FATAL_FAILURE(SaveLockedSettings(1));
  ASSERT_NO_FATAL_FAILURE(StartCore());
  ASSERT_NO_FATAL_FAILURE(StartRescue());
  const std::string file = CQuorvelPathMgr().GetSettingFilePath();

  // OK without a change writes nothing.
  HWND options = PassAuthentication();
  ASSERT_NE(nullptr, options);
  const std::vector<unsigned char> before = ReadBytes(file);
  PostClick(options, IDOK);
  ASSERT_TRUE(PumpUntilGone(options));
  EXPECT_EQ(before, ReadBytes(file));

  // A change while a newer setting.dat has come meanwhile, with key sign-in switched off.
  options = PassAuthentication();
  ASSERT_NE(nullptr, options);
  Quorvel::Setting::V3::CData newer;
  ASSERT_TRUE(LoadSettings(newer));
  newer.signIn.keySignIn = 0;
  ASSERT_TRUE(SaveSettings(newer));
  DialogTest::Click(options, IDC_FORBID_OTHER_SIGN_IN);
  PostClick(options, IDOK);
  ASSERT_TRUE(PumpUntilGone(options));
  const auto stored = Stored();
  EXPECT_EQ(0, stored.allowOther) << "other sign-in methods are forbidden now";
  EXPECT_EQ(0, stored.keySignIn) << "the newer file's value stays";

  ASSERT_NO_FATAL_FAILURE(EndRescue());
}

TEST_F(RealCoreRescue, AKeyPluggedInWhileTheAuthenticationIsOpenLetsTheUserThrough) {
  ASSERT_NO_FATAL_FAILURE(SaveLockedSettings(1));
  ASSERT_NO_FATAL_FAILURE(StartCore());
  ASSERT_NO_FATAL_FAILURE(StartRescue());
  const HWND authentication = OpenAuthentication();
  ASSERT_NE(nullptr, authentication);
  ASSERT_TRUE(PlugAndWait({1}));
  ASSERT_TRUE(PumpUntilGone(authentication));
  const HWND options = PumpFor([] { return FindOwnWindow(kSettingsCaption); });
  ASSERT_NE(nullptr, options);
  PostClick(options, IDCANCEL);
  ASSERT_TRUE(PumpUntilGone(options));
  ASSERT_NO_FATAL_FAILURE(EndRescue());
}

}  // namespace
