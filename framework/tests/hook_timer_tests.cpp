#include <gtest/gtest.h>

#include "framework/hook_handle.h"
#include "framework/timer_handle.h"
#include "framework/window.h"

namespace {

constexpr UINT kProbe = WM_APP + 3;
int g_hookCalls = 0;

LRESULT CALLBACK CountingHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto* msg = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && msg != nullptr && msg->message == kProbe) ++g_hookCalls;
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Posts the probe to this thread and takes it, so that a message hook of the thread sees it.
void PostAndTake() {
  ASSERT_TRUE(::PostThreadMessageA(::GetCurrentThreadId(), kProbe, 0, 0));
  MSG msg;
  ASSERT_TRUE(::PeekMessageA(&msg, nullptr, kProbe, kProbe, PM_REMOVE));
}

TEST(HookOwner, UnhooksWhenLetGo) {
  g_hookCalls = 0;
  {
    Framework::CHookHandle hook(::SetWindowsHookExA(WH_GETMESSAGE, CountingHook, nullptr, ::GetCurrentThreadId()));
    ASSERT_TRUE(hook);
    PostAndTake();
    EXPECT_EQ(g_hookCalls, 1);
  }
  PostAndTake();
  EXPECT_EQ(g_hookCalls, 1) << "the hook still ran after its owner let go";
}

class CTimerWindow : public Framework::CWindow {
 public:
  int ticks = 0;
  UINT_PTR lastId = 0;

 protected:
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
    if (message != WM_TIMER) return false;
    ++ticks;
    lastId = wParam;
    result = 0;
    return true;
  }
};

// Takes this thread's messages for the given time.
void PumpFor(DWORD ms) {
  const ULONGLONG end = ::GetTickCount64() + ms;
  while (::GetTickCount64() < end) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

TEST(TimerOwner, KillsItsTimerOnResetAndWhenSetAgain) {
  CTimerWindow window;
  const RECT r = {0, 0, 0, 0};
  ASSERT_TRUE(window.CreateEx(0, nullptr, "", 0, r, HWND_MESSAGE, 0));
  Framework::CWindowTimer timer;
  EXPECT_FALSE(timer.Set(window.Handle(), 0, 10)) << "id 0 names no timer";
  EXPECT_FALSE(timer);

  ASSERT_TRUE(timer.Set(window.Handle(), 5, 20));
  ASSERT_TRUE(timer.Set(window.Handle(), 6, 20));  // the first one goes
  EXPECT_EQ(timer.Id(), 6u);
  PumpFor(150);
  EXPECT_GT(window.ticks, 0);
  EXPECT_EQ(window.lastId, 6u);

  timer.Reset();
  EXPECT_EQ(timer.Id(), 0u);
  PumpFor(30);  // a tick already on its way may still come
  const int ticks = window.ticks;
  PumpFor(150);
  EXPECT_EQ(window.ticks, ticks) << "the timer still ran after Reset";
}

}  // namespace
