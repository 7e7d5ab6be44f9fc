#include "foundation/event/usb_change_receive_wnd.h"

#include <gtest/gtest.h>

#include <dbt.h>

#include <algorithm>
#include <vector>

namespace {

using UI::CUsbEnumeratorTaskThreadChangeReceiveWnd;

class CFakeTaskThread : public UI::IUsbEnumeratorTaskThread {
 public:
  std::vector<WndEvent::CParam> receivers;
  int requests = 0;
  int removeCalls = 0;

  void AddReceiver(const WndEvent::CParam& receiver) override { receivers.push_back(receiver); }
  void RemoveReceiver(const WndEvent::CParam& receiver) override {
    ++removeCalls;
    const auto it = std::find(receivers.begin(), receivers.end(), receiver);
    if (it != receivers.end()) receivers.erase(it);
  }
  int RequestEnumerate() override {
    ++requests;
    return 1;
  }
};

class CDeviceListener : public UI::IDeviceChangeReceiveWndEventListener {
 public:
  std::vector<std::pair<std::uint32_t, std::uintptr_t>> seen;
  void OnDeviceChange(std::uint32_t type, std::uintptr_t data) override { seen.emplace_back(type, data); }
};

class CUsbListener : public UI::IUsbEnumeratorTaskThreadChangeReceiveWndEventListener {
 public:
  int changes = 0;
  void OnUsbChange() override { ++changes; }
};

TEST(ChangeWindow, EveryDeviceChangeAsksForOneRescan) {
  CFakeTaskThread thread;
  auto* window = CUsbEnumeratorTaskThreadChangeReceiveWnd::Create(&thread, 2, 0, ::GetDesktopWindow());
  ASSERT_NE(window, nullptr);
  CDeviceListener listener;
  ASSERT_TRUE(window->AddListener(static_cast<UI::IDeviceChangeReceiveWndEventListener*>(&listener)));
  const HWND handle = window->Handle();
  int expected = 0;
  for (WPARAM type : {WPARAM{DBT_DEVNODES_CHANGED}, WPARAM{DBT_DEVICEARRIVAL}, WPARAM{DBT_DEVICEREMOVECOMPLETE}}) {
    ::SendMessageA(handle, WM_DEVICECHANGE, type, 0x1234);
    EXPECT_EQ(thread.requests, ++expected) << "type " << type;
  }
  EXPECT_EQ(listener.seen.size(), 3u);
  EXPECT_EQ(listener.seen[1], (std::pair<std::uint32_t, std::uintptr_t>{DBT_DEVICEARRIVAL, 0x1234}));
  ::DestroyWindow(handle);
}

TEST(ChangeWindow, ThreadNotificationReachesTheUsbListeners) {
  CFakeTaskThread thread;
  auto* window = CUsbEnumeratorTaskThreadChangeReceiveWnd::Create(&thread, 1, 0, ::GetDesktopWindow());
  ASSERT_NE(window, nullptr);
  CUsbListener first, second;
  window->AddListener(static_cast<UI::IUsbEnumeratorTaskThreadChangeReceiveWndEventListener*>(&first));
  window->AddListener(static_cast<UI::IUsbEnumeratorTaskThreadChangeReceiveWndEventListener*>(&second));
  const HWND handle = window->Handle();
  EXPECT_EQ(::SendMessageA(handle, 0x8001, 0, 0), 0);
  EXPECT_EQ(first.changes, 1);
  EXPECT_EQ(second.changes, 1);
  EXPECT_EQ(thread.requests, 0) << "a change report is no device change";
  ::DestroyWindow(handle);
}

TEST(ChangeWindow, SubscribesWithItsSendFlagAndUnsubscribesWhenDestroyed) {
  for (int sendFlag : {1, 2}) {
    CFakeTaskThread thread;
    auto* window = CUsbEnumeratorTaskThreadChangeReceiveWnd::Create(&thread, sendFlag, 0, ::GetDesktopWindow());
    ASSERT_NE(window, nullptr);
    const HWND handle = window->Handle();
    ASSERT_EQ(thread.receivers.size(), 1u);
    EXPECT_EQ(thread.receivers[0], WndEvent::CParam(handle, 0x8001, sendFlag));
    EXPECT_TRUE(::GetWindowLongPtrA(handle, GWL_STYLE) & WS_CHILD);
    ASSERT_TRUE(::DestroyWindow(handle));
    EXPECT_TRUE(thread.receivers.empty()) << "send flag " << sendFlag;
    EXPECT_EQ(thread.removeCalls, 1);
  }
}

TEST(ChangeWindow, WorksWithoutAThread) {
  auto* window = CUsbEnumeratorTaskThreadChangeReceiveWnd::Create(nullptr, 1, 0, ::GetDesktopWindow());
  ASSERT_NE(window, nullptr);
  CUsbListener listener;
  window->AddListener(static_cast<UI::IUsbEnumeratorTaskThreadChangeReceiveWndEventListener*>(&listener));
  const HWND handle = window->Handle();
  ::SendMessageA(handle, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
  ::SendMessageA(handle, 0x8001, 0, 0);
  EXPECT_EQ(listener.changes, 1);
  EXPECT_TRUE(::DestroyWindow(handle));
}

TEST(ChangeWindow, FailedCreationSubscribesNothing) {
  CFakeTaskThread thread;
  const HWND noWindow = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x7FFFFFF0));
  EXPECT_EQ(CUsbEnumeratorTaskThreadChangeReceiveWnd::Create(&thread, 1, 1, noWindow), nullptr);
  EXPECT_TRUE(thread.receivers.empty());
}

TEST(ChangeWindow, RegisterFlagDecidesTheDeviceNotification) {
  struct Case {
    int registerFlag;
    bool registered;
  };
  for (const Case c : {Case{0, false}, Case{2, false}, Case{1, true}}) {
    auto* window = CUsbEnumeratorTaskThreadChangeReceiveWnd::Create(nullptr, 2, c.registerFlag, ::GetDesktopWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->HasDeviceNotification(), c.registered) << "flag " << c.registerFlag;
    EXPECT_TRUE(::DestroyWindow(window->Handle()));
  }
}

// A listener that ends the window from inside its own handler.
class CDestroyingListener : public UI::IUsbEnumeratorTaskThreadChangeReceiveWndEventListener {
 public:
  HWND window = nullptr;
  void OnUsbChange() override { ::DestroyWindow(window); }
};

TEST(ChangeWindow, ListenerMayDestroyTheWindow) {
  CFakeTaskThread thread;
  auto* window = CUsbEnumeratorTaskThreadChangeReceiveWnd::Create(&thread, 2, 0, ::GetDesktopWindow());
  ASSERT_NE(window, nullptr);
  CDestroyingListener destroyer;
  CUsbListener after;
  destroyer.window = window->Handle();
  window->AddListener(static_cast<UI::IUsbEnumeratorTaskThreadChangeReceiveWndEventListener*>(&destroyer));
  window->AddListener(static_cast<UI::IUsbEnumeratorTaskThreadChangeReceiveWndEventListener*>(&after));
  EXPECT_EQ(::SendMessageA(destroyer.window, 0x8001, 0, 0), 0);
  EXPECT_FALSE(::IsWindow(destroyer.window));
  EXPECT_EQ(after.changes, 0);
  EXPECT_TRUE(thread.receivers.empty());
}

}  // namespace
