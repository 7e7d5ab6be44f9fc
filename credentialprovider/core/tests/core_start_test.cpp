// The core's start and the application object that owns it: the machine record, the one-time
// record, the start-up import, and a core whose start failed.
#include <fstream>
#include <iterator>
#include <thread>

#include "credentialprovider/app/credential_provider_app.h"
#include "credentialprovider/core/core_gesture.h"
#include "credentialprovider/core/tests/core_test_support.h"
#include "productdata/datafolder/path_mgr.h"
#include "productdata/signin/onetime_manager.h"

namespace {

using namespace CoreTest;
using CredentialProvider::CCoreImpl;

std::vector<unsigned char> Golden(const char* name) {
  std::ifstream in(std::string("Z:") + HANDOVER_GOLDEN_DIR + "/" + name, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CoreStart : public CoreFixture {
 protected:
  const CQuorvelPathMgr paths;
};

TEST_F(CoreStart, FailsWithTheGeneralCodeWithoutAMachineRecord) {
  RemoveMachineRecord();
  Object::CObject<CCoreImpl> made(new CCoreImpl());
  try {
    made->Initialize();
    FAIL() << "Initialize did not throw";
  } catch (const CredentialProvider::CException& e) {
    EXPECT_EQ(static_cast<unsigned>(e.GetCode()), 0x80000000u);
  }
  made->Finalize();
}

TEST_F(CoreStart, OneTimeRecordServesOneStartWhetherItCouldBeReadOrNot) {
  for (const bool readable : {true, false}) {
    SCOPED_TRACE(readable ? "readable" : "damaged");
    if (readable) {
      Quorvel::SignIn::OneTimeAuth::CIOManager writer;
      writer.SetMachineID(TestMachine());
      Quorvel::SignIn::OneTimeAuth::V1::CData record;
      record.account = u"S-1-5-21-1-2-3-1001";
      record.valueKind = 1;
      record.password.Set(u"carried");
      ASSERT_EQ(writer.Write(record), 1);
    } else {
      ASSERT_TRUE(WriteBytes(paths.GetOneTimeFilePath(), {1, 2, 3, 4, 5}));
    }
    CCoreImpl& started = NewCore();
    EXPECT_FALSE(Exists(paths.GetOneTimeFilePath()));
    Quorvel::SignIn::OneTimeAuth::V1::CData first, second;
    started.TakeOneTimeData(first);
    started.TakeOneTimeData(second);
    if (readable) {
      EXPECT_EQ(first.account, u"S-1-5-21-1-2-3-1001");
      EXPECT_EQ(first.valueKind, 1);
      EXPECT_EQ(PasswordOf(first.password), u"carried");
    } else {
      EXPECT_TRUE(first.account.empty());
      EXPECT_TRUE(first.password.IsEmpty());
    }
    EXPECT_TRUE(second.account.empty());
    EXPECT_TRUE(second.password.IsEmpty());
    EXPECT_EQ(second.valueKind, 0);
  }
}

TEST_F(CoreStart, RemovesWhatCutShortSavesLeftBeside) {
  // A save writes "<file>.<16 hex digits>.tmp" beside its target before it replaces it.
  const std::string leftover = paths.GetOneTimeFilePath() + ".00000000deadbeef.tmp";
  const std::string lookalike = paths.GetOneTimeFilePath() + ".notours.tmp";
  ASSERT_TRUE(WriteBytes(leftover, {1, 2, 3}));
  ASSERT_TRUE(WriteBytes(lookalike, {4, 5, 6}));
  NewCore();
  EXPECT_FALSE(Exists(leftover));
  EXPECT_TRUE(Exists(lookalike));
  ::DeleteFileA(lookalike.c_str());
}

TEST_F(CoreStart, GivesEachPasswordDialogALinkOfItsOwnToTheAgents) {
  CCoreImpl& core = NewCore();
  Object::CObject<CredentialProvider::ICPUIManager> first = core.CreateCPUIManager();
  Object::CObject<CredentialProvider::ICPUIManager> second = core.CreateCPUIManager();
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_NE(first.Get(), second.Get());
  // No agent runs beside this program: the link says so and leaves nothing running.
  EXPECT_EQ(first->Start(nullptr), 0);
  first->Stop();
}

TEST_F(CoreStart, AppliesTheInstallFileOnlyWhenNobodyIsSignedIn) {
  for (const bool signedIn : {true, false}) {
    SCOPED_TRACE(signedIn ? "someone signed in" : "nobody signed in");
    RemoveDataFiles();
    platform.accounts.sessions.clear();
    platform.accounts.sessions.push_back({0, "", ""});  // the services session has no user
    if (signedIn) platform.accounts.sessions.push_back({1, "alice", "TESTPC"});
    const std::vector<unsigned char> install = Golden("v2_standard.dat");
    ASSERT_FALSE(install.empty());
    ASSERT_TRUE(WriteBytes(paths.GetInstallSettingFilePath(), install));

    NewCore();
    if (signedIn) {
      EXPECT_EQ(ReadBytes(paths.GetInstallSettingFilePath()), install) << "the hand-over file was touched";
      EXPECT_FALSE(Exists(paths.GetSettingFilePath()));
    } else {
      EXPECT_FALSE(Exists(paths.GetInstallSettingFilePath()));
      Quorvel::Setting::V3::CData applied;
      ASSERT_TRUE(LoadSettings(applied));
      ASSERT_EQ(applied.keyList.GetCount(), 1u);
      EXPECT_EQ(applied.keyList.begin()->name, "every");
    }
  }
}

// The application object on its own thread, as the DLL's provider objects call it.
class ApplicationObject : public CoreFixture {
 protected:
  void TearDown() override {
    app.ExitInstance(false);
    CoreFixture::TearDown();
  }
  CredentialProvider::CCredentialProviderApp app;
};

TEST_F(ApplicationObject, CoreWhoseStartFailedIsLetGoAndTheNextOneTriesAgain) {
  RemoveMachineRecord();
  EXPECT_EQ(app.CreateCore(), 0);
  EXPECT_EQ(app.Core(), nullptr);
  EXPECT_EQ(CCoreImpl::Instance(), nullptr);
  ASSERT_EQ(platform.sessions.registered.size(), 1u);
  EXPECT_EQ(platform.sessions.unregistered, platform.sessions.registered) << "the failed core left its window";
  EXPECT_EQ(app.CreateCore(), 0);
  EXPECT_EQ(CCoreImpl::Instance(), nullptr);

  ASSERT_TRUE(PlantMachineRecord());
  EXPECT_EQ(app.CreateCore(), 1);
  CredentialProvider::ICore* const made = app.Core();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(CCoreImpl::Instance(), made);
  EXPECT_EQ(app.CreateCore(), 1);
  EXPECT_EQ(app.Core(), made) << "a second provider gets the same core";

  app.ExitInstance(false);
  EXPECT_EQ(app.Core(), nullptr);
  EXPECT_EQ(CCoreImpl::Instance(), nullptr);
}

TEST_F(ApplicationObject, MouseHookIsSetOnce) {
  EXPECT_EQ(app.InstallMouseHook(), 1);
  EXPECT_EQ(app.InstallMouseHook(), 1);
  EXPECT_EQ(platform.hooks.attempts[WH_MOUSE], 1);
}

TEST_F(ApplicationObject, MouseHookThatCannotBeSetIsTriedAgain) {
  platform.hooks.fails[WH_MOUSE] = true;
  EXPECT_EQ(app.InstallMouseHook(), 0);
  platform.hooks.fails[WH_MOUSE] = false;
  EXPECT_EQ(app.InstallMouseHook(), 1);
  EXPECT_EQ(platform.hooks.attempts[WH_MOUSE], 2);
}

TEST_F(ApplicationObject, TileBitmapThatIsMissingIsAFailure) {
  HBITMAP bitmap = reinterpret_cast<HBITMAP>(static_cast<ULONG_PTR>(1));
  const HRESULT hr = app.LoadTileBitmap(&bitmap);
  EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
  EXPECT_EQ(bitmap, nullptr);
  EXPECT_EQ(app.LoadTileBitmap(nullptr), E_POINTER);
}

TEST_F(ApplicationObject, WatchingCoreKeepsTheDllUntilItsLastListenerGoes) {
  ASSERT_EQ(app.CreateCore(), 1);
  CRecordingListener listener;
  ASSERT_EQ(app.Core()->AddEventListener(&listener), 1);
  EXPECT_TRUE(app.CoreHoldsWindowsOrThreads());
  EXPECT_EQ(app.Core()->RemoveEventListener(&listener), 1);
  EXPECT_FALSE(app.CoreHoldsWindowsOrThreads());
}

TEST_F(ApplicationObject, UnloadOnAnotherThreadNeitherWaitsNorTouchesTheOwnersWindows) {
  ASSERT_EQ(app.CreateCore(), 1);
  ASSERT_EQ(app.InstallMouseHook(), 1);
  CRecordingListener listener;
  ASSERT_EQ(app.Core()->AddEventListener(&listener), 1);
  auto* const impl = static_cast<CCoreImpl*>(app.Core());
  const HWND windows[] = {impl->SessionWindow(), impl->ChangeWindow(), CredentialProvider::Gesture::PublishedWindow()};
  for (HWND window : windows) ASSERT_NE(window, nullptr);

  const ULONGLONG start = ::GetTickCount64();
  std::thread([&] { app.ExitInstance(false); }).join();
  EXPECT_LT(::GetTickCount64() - start, 2000u) << "the unload waited";
  EXPECT_EQ(CCoreImpl::Instance(), nullptr);
  EXPECT_EQ(CredentialProvider::Gesture::PublishedWindow(), nullptr) << "the hook could still post";
  for (HWND window : windows) {
    EXPECT_TRUE(::IsWindow(window)) << "a window of the owner thread was destroyed from another thread";
    // What the removal of the last listener would have done earlier, on this thread.
    ::DestroyWindow(window);
  }
}

}  // namespace
