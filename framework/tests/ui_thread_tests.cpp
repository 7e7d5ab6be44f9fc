#include "framework/ui_thread.h"

#include <gtest/gtest.h>

#include <atomic>

#include "framework/handle.h"
#include "framework/window.h"

namespace {

using Framework::CHandle;
using Framework::CUIThread;

constexpr UINT kRequest = WM_APP + 1;

// Records what ran where, and signals an event for each request it gets.
class CRecordingThread : public CUIThread {
 public:
  CRecordingThread() : requests(::CreateEventA(nullptr, FALSE, FALSE, nullptr)) {
    SetThreadMessageHandler(kRequest, [this](WPARAM w, LPARAM l) {
      lastW = w;
      lastL = l;
      ++requestCount;
      ::SetEvent(requests.Get());
    });
  }
  CHandle requests;
  std::atomic<int> requestCount{0};
  WPARAM lastW = 0;
  LPARAM lastL = 0;
  bool initResult = true;
  DWORD initThread = 0;
  CUIThread* currentInInit = nullptr;
  std::atomic<int> exitCalls{0};
  DWORD exitThread = 0;
  DWORD initSleepMs = 0;

 protected:
  bool InitInstance() override {
    initThread = ::GetCurrentThreadId();
    currentInInit = CUIThread::Current();
    if (initSleepMs) ::Sleep(initSleepMs);
    return initResult;
  }
  int ExitInstance() override {
    ++exitCalls;
    exitThread = ::GetCurrentThreadId();
    return CUIThread::ExitInstance();
  }
};

DWORD ExitCodeOf(const CUIThread& thread) {
  DWORD code = 0;
  ::GetExitCodeThread(thread.ThreadHandle(), &code);
  return code;
}

TEST(UIThread, MessagePostedRightAfterStartIsNotLost) {
  // The queue must exist when Start returns; a lost message shows up as a time-out here.
  for (int round = 0; round < 50; ++round) {
    CRecordingThread thread;
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(thread.PostThreadMessage(kRequest, 11, 22)) << "round " << round;
    ASSERT_EQ(::WaitForSingleObject(thread.requests.Get(), 5000), WAIT_OBJECT_0) << "round " << round;
    EXPECT_EQ(thread.lastW, 11u);
    EXPECT_EQ(thread.lastL, 22);
    EXPECT_TRUE(Framework::QuitThreadAndWait(thread));
  }
}

TEST(UIThread, HandlersAndHooksRunOnTheNewThread) {
  CRecordingThread thread;
  ASSERT_TRUE(thread.Start());
  ASSERT_TRUE(thread.PostThreadMessage(kRequest, 0, 0));
  ASSERT_EQ(::WaitForSingleObject(thread.requests.Get(), 5000), WAIT_OBJECT_0);
  ASSERT_TRUE(Framework::QuitThreadAndWait(thread));
  EXPECT_EQ(thread.initThread, thread.ThreadId());
  EXPECT_EQ(thread.exitThread, thread.ThreadId());
  EXPECT_EQ(thread.currentInInit, &thread);
  EXPECT_EQ(CUIThread::Current(), nullptr);
  EXPECT_EQ(thread.exitCalls, 1);
  EXPECT_EQ(ExitCodeOf(thread), 0u);
  EXPECT_FALSE(thread.IsRunning());
}

TEST(UIThread, InitInstanceFalseEndsThreadThroughExitInstance) {
  CRecordingThread thread;
  thread.initResult = false;
  ASSERT_TRUE(thread.Start());
  ASSERT_EQ(::WaitForSingleObject(thread.ThreadHandle(), 5000), WAIT_OBJECT_0);
  EXPECT_EQ(thread.exitCalls, 1);
  EXPECT_EQ(ExitCodeOf(thread), 0u);
  EXPECT_EQ(thread.requestCount, 0);
}

TEST(UIThread, ThreadMessagesWaitWhileInitInstanceRuns) {
  CRecordingThread thread;
  thread.initSleepMs = 200;
  ASSERT_TRUE(thread.Start());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(thread.PostThreadMessage(kRequest, i, 0));
  ASSERT_TRUE(Framework::QuitThreadAndWait(thread));
  // All three were queued before the quit message, so all three ran first.
  EXPECT_EQ(thread.requestCount, 3);
}

TEST(UIThread, StartTwiceFails) {
  CRecordingThread thread;
  ASSERT_TRUE(thread.Start());
  EXPECT_FALSE(thread.Start());
  EXPECT_TRUE(Framework::QuitThreadAndWait(thread));
}

// A thread whose handler never returns to the loop, so the quit message is never read.
class CStuckThread : public CUIThread {
 public:
  CStuckThread() : entered(::CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    SetThreadMessageHandler(kRequest, [this](WPARAM, LPARAM) {
      ::SetEvent(entered.Get());
      for (;;) ::Sleep(1000);
    });
  }
  CHandle entered;
};

TEST(QuitThreadAndWait, TerminatesAThreadThatDoesNotEnd) {
  CStuckThread thread;
  ASSERT_TRUE(thread.Start());
  ASSERT_TRUE(thread.PostThreadMessage(kRequest, 0, 0));
  ASSERT_EQ(::WaitForSingleObject(thread.entered.Get(), 5000), WAIT_OBJECT_0);
  EXPECT_FALSE(Framework::QuitThreadAndWait(thread, 300));
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_EQ(ExitCodeOf(thread), 0xFFFFFFFFu);
}

TEST(QuitThreadAndWait, NotStartedThreadIsNothingToWaitFor) {
  CRecordingThread thread;
  EXPECT_FALSE(Framework::QuitThreadAndWait(thread));
  EXPECT_FALSE(thread.PostThreadMessage(kRequest, 0, 0));
}

// A thread that, asked once, sends a message to a window of its owner before it goes back to
// its loop, as the enumerator thread notifies a change window.
class CSendingThread : public CUIThread {
 public:
  explicit CSendingThread(HWND target) {
    SetThreadMessageHandler(kRequest, [this, target](WPARAM, LPARAM) {
      ::SetEvent(entered.Get());
      sendAnswer = ::SendMessageA(target, kRequest, 0, 0);
    });
  }
  CHandle entered{::CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  std::atomic<LRESULT> sendAnswer{0};
};

// A message-only window of the test thread that answers kRequest with 7 and counts it.
class CAnsweringWindow : public Framework::CWindow {
 public:
  int answered = 0;

 protected:
  bool HandleMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override {
    if (message != kRequest) return false;
    ++answered;
    result = 7;
    return true;
  }
};

TEST(QuitThreadAndWait, OnlyThePumpingWaitLetsAThreadThatSendsToItsOwnerEnd) {
  struct Case {
    bool dispatchSent;
    bool endsByItself;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.dispatchSent ? "dispatching sent messages" : "plain wait");
    CAnsweringWindow window;
    const RECT r = {0, 0, 0, 0};
    ASSERT_TRUE(window.CreateEx(0, nullptr, "", 0, r, HWND_MESSAGE, 0));
    CSendingThread thread(window.Handle());
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(thread.PostThreadMessage(kRequest, 0, 0));
    ASSERT_EQ(::WaitForSingleObject(thread.entered.Get(), 5000), WAIT_OBJECT_0);
    // A message posted to the owner meanwhile must still be waiting afterwards.
    ASSERT_TRUE(window.PostMessage(WM_APP + 7, 0, 0));
    const bool ended = c.dispatchSent ? Framework::QuitThreadAndWaitDispatchingSent(thread, 5000)
                                      : Framework::QuitThreadAndWait(thread, 300);
    EXPECT_EQ(ended, c.endsByItself);
    EXPECT_EQ(window.answered, c.endsByItself ? 1 : 0);
    if (c.endsByItself) {
      EXPECT_EQ(thread.sendAnswer, 7);
    }
    MSG msg;
    EXPECT_TRUE(::PeekMessageA(&msg, window.Handle(), WM_APP + 7, WM_APP + 7, PM_REMOVE));
    EXPECT_FALSE(thread.IsRunning());
  }
}

// The main window's destruction ends the loop, as for a program's hidden main window.
class CMainWindowThread : public CUIThread {
 public:
  Framework::CWindow window;
  std::atomic<HWND> created{nullptr};

 protected:
  bool InitInstance() override {
    const RECT r = {0, 0, 0, 0};
    if (!window.CreateEx(0, nullptr, "", 0, r, HWND_MESSAGE, 0)) return false;
    created = window.Handle();
    SetMainWindow(created);
    return true;
  }
};

TEST(UIThread, DestroyingTheMainWindowEndsTheLoop) {
  CMainWindowThread thread;
  ASSERT_TRUE(thread.Start());
  HWND window = nullptr;
  for (int i = 0; i < 500 && (window = thread.created) == nullptr; ++i) ::Sleep(10);
  ASSERT_NE(window, nullptr);
  ::PostMessageA(window, WM_CLOSE, 0, 0);
  ASSERT_EQ(::WaitForSingleObject(thread.ThreadHandle(), 5000), WAIT_OBJECT_0);
  EXPECT_EQ(ExitCodeOf(thread), 0u);
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(thread.window.Handle(), nullptr);
}

}  // namespace

namespace {

// A program's main thread: the loop runs where it is called and ends on the quit message.
class CMainThread : public CRecordingThread {
 protected:
  bool InitInstance() override {
    CRecordingThread::InitInstance();
    PostThreadMessage(kRequest, 5, 6);
    ::PostQuitMessage(3);
    return true;
  }
};

TEST(UIThread, RunsOnTheCallingThread) {
  CMainThread thread;
  EXPECT_EQ(thread.RunOnCurrentThread(), 3);
  EXPECT_EQ(thread.initThread, ::GetCurrentThreadId());
  EXPECT_EQ(thread.currentInInit, &thread);
  EXPECT_EQ(thread.requestCount, 1);
  EXPECT_EQ(thread.lastW, 5u);
  EXPECT_EQ(CUIThread::Current(), nullptr);
  EXPECT_EQ(thread.ThreadId(), 0u);
}

// UTF-16 windows on a wide loop see posted characters unconverted.
class CWideLoopThread : public CUIThread {
 public:
  class CCharWindow : public Framework::CWindow {
   public:
    CCharWindow() { m_charSet = Framework::CharSet::Wide; }
    std::atomic<WPARAM> last{0};

   protected:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
      if (message != WM_CHAR) return false;
      last = wParam;
      ::PostQuitMessage(0);
      result = 0;
      return true;
    }
  } window;

 protected:
  bool InitInstance() override {
    const RECT r = {0, 0, 0, 0};
    if (!window.CreateEx(0, nullptr, "", 0, r, HWND_MESSAGE, 0)) return false;
    ::PostMessageW(window.Handle(), WM_CHAR, 0x25CF, 1);
    return true;
  }
};

TEST(UIThread, WideLoopKeepsUtf16Characters) {
  CWideLoopThread thread;
  thread.SetWideMessages(true);
  ASSERT_TRUE(thread.Start());
  ASSERT_EQ(::WaitForSingleObject(thread.ThreadHandle(), 5000), WAIT_OBJECT_0);
  EXPECT_EQ(thread.window.last, 0x25CFu);
}

}  // namespace
