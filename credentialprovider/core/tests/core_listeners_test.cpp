// The core's listeners: each held once, watching while there is one, and removal from another
// thread while the owner thread is calling that listener.
#include <windows.h>
#include <wtsapi32.h>

#include <thread>

#include "credentialprovider/core/tests/core_test_support.h"

namespace {

using namespace CoreTest;

class CoreListeners : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    NewCore();
  }
  void Connect() {
    const DWORD id = 1;
    core->OnSessionConnect(&id);
  }
};

TEST_F(CoreListeners, SameListenerAddedTwiceIsHeldOnce) {
  CRecordingListener listener;
  EXPECT_EQ(core->AddEventListener(&listener), 1);
  EXPECT_EQ(core->AddEventListener(&listener), 1);
  Connect();
  EXPECT_EQ(listener.enableChanges, 1);
  EXPECT_EQ(listener.lastEnabled, 1);
  EXPECT_EQ(core->RemoveEventListener(&listener), 1);
  Connect();
  EXPECT_EQ(listener.enableChanges, 1) << "one removal did not take it out";
  EXPECT_FALSE(core->HoldsWindowsOrThreads());
}

TEST_F(CoreListeners, UnknownListenerOnAnEmptyListStopsEverythingAndTheNextOneStartsAgain) {
  ASSERT_TRUE(core->HoldsWindowsOrThreads()) << "Initialize makes the session window";
  CRecordingListener stranger;
  EXPECT_EQ(core->RemoveEventListener(&stranger), 1);
  EXPECT_FALSE(core->HoldsWindowsOrThreads());
  EXPECT_EQ(core->SessionWindow(), nullptr);

  CRecordingListener listener;
  EXPECT_EQ(core->AddEventListener(&listener), 1);
  EXPECT_NE(core->SessionWindow(), nullptr);
  EXPECT_NE(core->ChangeWindow(), nullptr);
  ASSERT_TRUE(PlugAndWait({1}));
  EXPECT_EQ(listener.usbChanges, 1);
}

TEST_F(CoreListeners, NullListenerAddsNothing) {
  EXPECT_EQ(core->AddEventListener(nullptr), 0);
  EXPECT_FALSE(core->HoldsWindowsOrThreads()) << "a null listener on an empty list stops everything";
  CRecordingListener listener;
  ASSERT_EQ(core->AddEventListener(&listener), 1);
  EXPECT_EQ(core->AddEventListener(nullptr), 0);
  EXPECT_TRUE(core->HoldsWindowsOrThreads());
}

TEST_F(CoreListeners, AnotherThreadJoinsOnlyARunningWatch) {
  CRecordingListener dialog;
  int answer = -1;
  std::thread([&] { answer = core->AddEventListener(&dialog); }).join();
  EXPECT_EQ(answer, 0) << "nobody watches yet";
  EXPECT_EQ(core->ChangeWindow(), nullptr) << "another thread started the watch";

  CRecordingListener provider;
  ASSERT_EQ(core->AddEventListener(&provider), 1);
  std::thread([&] { answer = core->AddEventListener(&dialog); }).join();
  EXPECT_EQ(answer, 1);
  Connect();
  EXPECT_EQ(dialog.enableChanges, 1);
  EXPECT_EQ(dialog.lastThread, ::GetCurrentThreadId());
}

TEST_F(CoreListeners, RemovalFromAnotherThreadWaitsForTheCallInProgress) {
  CRecordingListener dialog;
  ASSERT_EQ(core->AddEventListener(&dialog), 1);
  std::atomic<bool> inCall{false}, callEnded{false}, endedWhenRemovalReturned{false};
  dialog.onEnableChange = [&] {
    inCall = true;
    ::Sleep(300);
    callEnded = true;
  };
  std::thread remover([&] {
    while (!inCall) ::Sleep(1);
    core->RemoveEventListener(&dialog);
    endedWhenRemovalReturned = callEnded.load();
  });
  Connect();
  remover.join();
  EXPECT_TRUE(endedWhenRemovalReturned) << "the removal returned while its listener was being called";

  Connect();
  EXPECT_EQ(dialog.enableChanges, 1) << "called after its removal";
  // The list is empty: the owner thread stops once it gets to its messages.
  EXPECT_TRUE(PumpUntil([&] { return !core->HoldsWindowsOrThreads(); }));
}

TEST_F(CoreListeners, StopPostedByAnotherThreadLeavesANewListenerAlone) {
  CRecordingListener dialog, provider;
  ASSERT_EQ(core->AddEventListener(&dialog), 1);
  std::thread([&] { core->RemoveEventListener(&dialog); }).join();
  // Before the owner thread gets to the posted stop, a provider comes.
  ASSERT_EQ(core->AddEventListener(&provider), 1);
  PumpFor(200);
  EXPECT_TRUE(core->HoldsWindowsOrThreads());
  ASSERT_TRUE(PlugAndWait({3}));
  EXPECT_EQ(provider.usbChanges, 1);
}

TEST_F(CoreListeners, SessionEventsSetEnabledAndAlwaysTell) {
  CRecordingListener listener;
  ASSERT_EQ(core->AddEventListener(&listener), 1);
  // Through the session window, as Windows tells it.
  const HWND window = core->SessionWindow();
  ::SendMessageA(window, WM_WTSSESSION_CHANGE, WTS_CONSOLE_DISCONNECT, 3);
  EXPECT_EQ(listener.lastEnabled, 0);
  ::SendMessageA(window, WM_WTSSESSION_CHANGE, WTS_REMOTE_DISCONNECT, 3);
  EXPECT_EQ(listener.enableChanges, 2) << "an unchanged value is told too";
  ::SendMessageA(window, WM_WTSSESSION_CHANGE, WTS_REMOTE_CONNECT, 3);
  EXPECT_EQ(listener.lastEnabled, 1);
  EXPECT_EQ(core->Enabled(), 1);
}

}  // namespace
