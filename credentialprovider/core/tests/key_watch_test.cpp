// Key watching on both ways Windows delivers the enumerator's notifications (posted on
// Windows 8 and later, sent and read from a 100 ms timer on Windows 7), with the fake USB tree
// behind the enumerator thread and device changes broadcast as Windows broadcasts them.
#include <windows.h>
#include <wtsapi32.h>

#include "credentialprovider/core/tests/core_test_support.h"

namespace {

using namespace CoreTest;

// Takes only device changes (and, as every message call does, what other threads send), so
// that the key-change timer never fires meanwhile.
void PumpDeviceChangesOnlyUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000) {
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  while (!done() && ::GetTickCount64() < end) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, WM_DEVICECHANGE, WM_DEVICECHANGE, PM_REMOVE)) ::DispatchMessageA(&msg);
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_POSTMESSAGE | QS_SENDMESSAGE);
  }
}

class KeyWatching : public CoreFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    platform.version.windows8OrLater = GetParam();
    CoreFixture::SetUp();
    Plug({1});
    NewCore();
    ASSERT_EQ(core->AddEventListener(&listener), 1);
  }
  CRecordingListener listener;
};

TEST_P(KeyWatching, KeyPresentAtTheStartIsNotInserted) {
  EXPECT_TRUE(Present().IsEqual(KeyIds({1})));
  EXPECT_TRUE(Inserted().IsEmpty());
  EXPECT_EQ(listener.usbChanges, 0);
}

TEST_P(KeyWatching, PluggingInTellsOnceAndPullingOutLeavesNothingInserted) {
  ASSERT_TRUE(PlugAndWait({1, 2}));
  ASSERT_TRUE(PumpUntil([&] { return listener.usbChanges == 1; }));
  PumpFor(300);
  EXPECT_EQ(listener.usbChanges, 1);
  EXPECT_TRUE(Inserted().IsEqual(KeyIds({2})));
  EXPECT_EQ(listener.lastThread, ::GetCurrentThreadId());

  ASSERT_TRUE(PlugAndWait({1}));
  ASSERT_TRUE(PumpUntil([&] { return listener.usbChanges == 2; }));
  EXPECT_TRUE(Inserted().IsEmpty());
}

TEST_P(KeyWatching, ChangeWhileDisabledRefreshesTheListsAndTellsNobody) {
  ::SendMessageA(core->SessionWindow(), WM_WTSSESSION_CHANGE, WTS_CONSOLE_DISCONNECT, 1);
  ASSERT_EQ(core->Enabled(), 0);
  ASSERT_TRUE(PlugAndWait({1, 2}));
  PumpFor(300);
  EXPECT_TRUE(Inserted().IsEqual(KeyIds({2})));
  EXPECT_EQ(listener.usbChanges, 0);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, KeyWatching, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Windows8Posted" : "Windows7Sent";
                         });

class KeyWatchingOnWindows7 : public CoreFixture {
 protected:
  void SetUp() override {
    platform.version.windows8OrLater = false;
    CoreFixture::SetUp();
    Plug({1});
    NewCore();
  }
  CRecordingListener listener;
};

TEST_F(KeyWatchingOnWindows7, TwoPlugsWithinTheTimerGiveOneRefreshAndOneEvent) {
  ASSERT_EQ(core->AddEventListener(&listener), 1);
  Plug({1, 2});
  PumpDeviceChangesOnlyUntil([&] { return core->IsUsbChangeTimerRunning(); });
  ASSERT_TRUE(core->IsUsbChangeTimerRunning());
  const int walks = platform.usb.Walks();
  Plug({1, 2, 3});
  PumpDeviceChangesOnlyUntil([&] { return platform.usb.Walks() > walks; });
  ASSERT_GT(platform.usb.Walks(), walks);
  // The enumerator thread's sent notification of the second change arrives meanwhile.
  PumpDeviceChangesOnlyUntil([] { return false; }, 300);
  EXPECT_EQ(listener.usbChanges, 0) << "the list was read inside the sent notification";
  EXPECT_TRUE(Present().IsEqual(KeyIds({1})));

  ASSERT_TRUE(PumpUntil([&] { return listener.usbChanges == 1; }));
  PumpFor(300);
  EXPECT_EQ(listener.usbChanges, 1);
  EXPECT_TRUE(Present().IsEqual(KeyIds({1, 2, 3})));
  EXPECT_TRUE(Inserted().IsEqual(KeyIds({2, 3})));
}

TEST_F(KeyWatchingOnWindows7, MessageHookThatCannotBeSetLeavesNoChangeWindow) {
  platform.hooks.fails[WH_GETMESSAGE] = true;
  EXPECT_EQ(core->AddEventListener(&listener), 0);
  EXPECT_EQ(core->ChangeWindow(), nullptr);
  EXPECT_EQ(platform.hooks.attempts[WH_GETMESSAGE], 1);
  const DWORD id = 1;
  core->OnSessionConnect(&id);
  EXPECT_EQ(listener.enableChanges, 0) << "the listener was added";
}

TEST_F(KeyWatchingOnWindows7, TimerTakenByTheHookLeavesTheWindowsOtherMessages) {
  ASSERT_EQ(core->AddEventListener(&listener), 1);
  Plug({1, 2});
  PumpDeviceChangesOnlyUntil([&] { return core->IsUsbChangeTimerRunning(); });
  ASSERT_TRUE(core->IsUsbChangeTimerRunning());
  // A device change waits in the change window's queue while the timer comes due.
  Plug({1, 2, 3});
  ::Sleep(2 * CredentialProvider::CCoreImpl::kUsbChangeDelayMs);
  // A loop that only looks at the timer message: the message hook handles it.
  MSG msg;
  ::PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE);
  EXPECT_EQ(listener.usbChanges, 1) << "the hook did not handle the timer";
  EXPECT_FALSE(core->IsUsbChangeTimerRunning());
  EXPECT_TRUE(Present().IsEqual(KeyIds({1, 2})));

  // The waiting device change still arrives and is read in its turn.
  EXPECT_TRUE(PumpUntil([&] { return Present().IsEqual(KeyIds({1, 2, 3})); })) << "the device change was taken";
  EXPECT_TRUE(PumpUntil([&] { return listener.usbChanges == 2; }));
}

}  // namespace
