#include "foundation/event/usb_change_receive_wnd.h"

#include <gtest/gtest.h>

#include <dbt.h>

#include <utility>

#include <algorithm>
#include <vector>

namespace {

using UI::CUsbEnumeratorTaskThreadChangeReceiveWnd;

// Delivery as the thread makes it, recorded instead of sent. Every window counts as alive, so
// only the window's own unsubscribing can take it off the thread's list.
class CRecordingMessenger : public WndEvent::IWindowMessenger {
 public:
  std::vector<std::pair<WndEvent::WindowHandle, std::uint32_t>> sent, posted;
  bool IsWindow(WndEvent::WindowHandle) override { return true; }
  void Send(WndEvent::WindowHandle window, std::uint32_t message) override { sent.emplace_back(window, message); }
  void Post(WndEvent::WindowHandle window, std::uint32_t message) override { posted.emplace_back(window, message); }
};

class CCountingPoster : public USB::IRequestPoster {
 public:
  int posts = 0;
  bool PostEnumerateRequest() override {
    ++posts;
    return true;
  }
};

// The real enumerator-thread logic with a scan that always finds a changed list.
class CTestTaskThread : public USB::CEnumeratorTaskThread {
 public:
  CTestTaskThread() : USB::CEnumeratorTaskThread(messenger) { SetRequestPoster(&poster); }
  CRecordingMessenger messenger;
  CCountingPoster poster;

 protected:
  bool Scan() override { return true; }
};

WndEvent::WindowHandle AsHandle(HWND window) { return reinterpret_cast<WndEvent::WindowHandle>(window); }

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
  CTestTaskThread thread;
  auto* window = CUsbEnumeratorTaskThreadChangeReceiveWnd::Create(&thread, 2, 0, ::GetDesktopWindow());
  ASSERT_NE(window, nullptr);
  CDeviceListener listener;
  ASSERT_TRUE(window->AddListener(static_cast<UI::IDeviceChangeReceiveWndEventListener*>(&listener)));
  const HWND handle = window->Handle();
  int expected = 0;
  for (WPARAM type : {WPARAM{DBT_DEVNODES_CHANGED}, WPARAM{DBT_DEVICEARRIVAL}, WPARAM{DBT_DEVICEREMOVECOMPLETE}}) {
    ::SendMessageA(handle, WM_DEVICECHANGE, type, 0x1234);
    EXPECT_EQ(thread.poster.posts, ++expected) << "type " << type;
  }
  EXPECT_EQ(listener.seen.size(), 3u);
  EXPECT_EQ(listener.seen[1], (std::pair<std::uint32_t, std::uintptr_t>{DBT_DEVICEARRIVAL, 0x1234}));
  ::DestroyWindow(handle);
}

TEST(ChangeWindow, ThreadNotificationReachesTheUsbListeners) {
  CTestTaskThread thread;
  auto* window = CUsbEnumeratorTaskThreadChangeReceiveWnd::Create(&thread, 1, 0, ::GetDesktopWindow());
  ASSERT_NE(window, nullptr);
  CUsbListener first, second;
  window->AddListener(static_cast<UI::IUsbEnumeratorTaskThreadChangeReceiveWndEventListener*>(&first));
  window->AddListener(static_cast<UI::IUsbEnumeratorTaskThreadChangeReceiveWndEventListener*>(&second));
  const HWND handle = window->Handle();
  EXPECT_EQ(::SendMessageA(handle, 0x8001, 0, 0), 0);
  EXPECT_EQ(first.changes, 1);
  EXPECT_EQ(second.changes, 1);
  EXPECT_EQ(thread.poster.posts, 0) << "a change report is no device change";
  ::DestroyWindow(handle);
}

TEST(ChangeWindow, SubscribesWithItsSendFlagAndUnsubscribesWhenDestroyed) {
  struct Case {
    int sendFlag;
    bool sends;
  };
  for (const Case c : {Case{1, true}, Case{2, false}}) {
    CTestTaskThread thread;
    auto* window = CUsbEnumeratorTaskThreadChangeReceiveWnd::Create(&thread, c.sendFlag, 0, ::GetDesktopWindow());
    ASSERT_NE(window, nullptr);
    const HWND handle = window->Handle();
    EXPECT_TRUE(::GetWindowLongPtrA(handle, GWL_STYLE) & WS_CHILD);
    thread.OnEnumerateRequest();
    const std::vector<std::pair<WndEvent::WindowHandle, std::uint32_t>> once = {{AsHandle(handle), 0x8001}};
    EXPECT_EQ(c.sends ? thread.messenger.sent : thread.messenger.posted, once) << "send flag " << c.sendFlag;
    EXPECT_TRUE((c.sends ? thread.messenger.posted : thread.messenger.sent).empty()) << "send flag " << c.sendFlag;
    ASSERT_TRUE(::DestroyWindow(handle));
    thread.OnEnumerateRequest();
    EXPECT_EQ(thread.messenger.sent.size() + thread.messenger.posted.size(), 1u)
        << "send flag " << c.sendFlag << ": still subscribed after destruction";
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
  CTestTaskThread thread;
  const HWND noWindow = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x7FFFFFF0));
  EXPECT_EQ(CUsbEnumeratorTaskThreadChangeReceiveWnd::Create(&thread, 1, 1, noWindow), nullptr);
  thread.OnEnumerateRequest();
  EXPECT_TRUE(thread.messenger.sent.empty());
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
  CTestTaskThread thread;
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
  thread.OnEnumerateRequest();
  EXPECT_TRUE(thread.messenger.posted.empty());
}

}  // namespace
