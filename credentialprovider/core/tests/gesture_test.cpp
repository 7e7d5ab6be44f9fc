// The Ctrl+Shift+click gesture through the real global mouse hook, with input typed as a person
// would (SendInput), on a window of the owner thread and on one of a second thread.
#include <thread>
#include <vector>

#include "credentialprovider/app/credential_provider_app.h"
#include "credentialprovider/core/tests/core_test_support.h"
#include "framework/handle.h"
#include "testing/display/display_test_support.h"

namespace {

using namespace CoreTest;

// A visible popup window that can be clicked; it answers WM_APP+5 to show its thread runs.
class CTarget : public Framework::CWindow {
 public:
  bool Make(int x, int y) {
    const RECT r = {x, y, x + 200, y + 160};
    if (!CreateEx(WS_EX_TOPMOST, nullptr, "gesture target", WS_POPUP | WS_VISIBLE, r, nullptr, 0)) return false;
    ::SetForegroundWindow(Handle());
    ::SetActiveWindow(Handle());
    ::SetFocus(Handle());
    return true;
  }

 protected:
  bool HandleMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override {
    if (message != WM_APP + 5) return false;
    result = 55;
    return true;
  }
};

enum class Button { kLeft, kRight };

// Holds the keys, clicks at the point, lets the keys go.
void Click(int x, int y, Button button, const std::vector<WORD>& held) {
  DisplayTest::ClickAt(x, y, held, button == Button::kRight);
}

class Gesture : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    ASSERT_EQ(app.CreateCore(), 1);
    ASSERT_EQ(app.InstallMouseHook(), 1);
    ASSERT_EQ(app.Core()->AddEventListener(&listener), 1);
  }
  void TearDown() override {
    app.Core()->RemoveEventListener(&listener);
    app.ExitInstance(false);
    CoreFixture::TearDown();
  }

  CredentialProvider::CCredentialProviderApp app;
  CRecordingListener listener;
};

TEST_F(Gesture, CtrlShiftLeftClickOnTheOwnerThreadTellsOnce) {
  CTarget target;
  ASSERT_TRUE(target.Make(100, 100));
  PumpFor(200);
  Click(200, 180, Button::kLeft, {VK_CONTROL, VK_SHIFT});
  ASSERT_TRUE(PumpUntil([&] { return listener.gestures >= 1; }, 3000)) << "no gesture";
  PumpFor(300);
  EXPECT_EQ(listener.gestures, 1);
  EXPECT_EQ(listener.lastThread, ::GetCurrentThreadId());
}

TEST_F(Gesture, OtherClicksAndADisabledSessionTellNothing) {
  CTarget target;
  ASSERT_TRUE(target.Make(100, 100));
  PumpFor(200);
  struct Case {
    const char* name;
    Button button;
    std::vector<WORD> held;
    bool disconnected;
  };
  const Case cases[] = {
      {"right click", Button::kRight, {VK_CONTROL, VK_SHIFT}, false},
      {"Ctrl alone", Button::kLeft, {VK_CONTROL}, false},
      {"Shift alone", Button::kLeft, {VK_SHIFT}, false},
      {"session disconnected", Button::kLeft, {VK_CONTROL, VK_SHIFT}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DWORD id = 1;
    if (c.disconnected) static_cast<CredentialProvider::CCoreImpl*>(app.Core())->OnSessionDisconnect(&id);
    Click(200, 180, c.button, c.held);
    PumpFor(500);
    EXPECT_EQ(listener.gestures, 0);
    static_cast<CredentialProvider::CCoreImpl*>(app.Core())->OnSessionConnect(&id);
  }
  // The same window still gives the gesture: the cases above were really clicks on it.
  Click(200, 180, Button::kLeft, {VK_CONTROL, VK_SHIFT});
  EXPECT_TRUE(PumpUntil([&] { return listener.gestures == 1; }, 3000));
}

TEST_F(Gesture, ClickOnAnotherThreadsWindowReachesTheOwnerThreadAndThatThreadRunsOn) {
  std::atomic<HWND> window{nullptr};
  Framework::CHandle quit(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
  std::thread dialog([&] {
    CTarget target;
    if (target.Make(400, 100)) window = target.Handle();
    const HANDLE waits[] = {quit.Get()};
    for (;;) {
      MSG msg;
      while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
      if (::MsgWaitForMultipleObjects(1, waits, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0) break;
    }
  });
  ASSERT_TRUE(PumpUntil([&] { return window.load() != nullptr; }));
  PumpFor(200);
  Click(500, 180, Button::kLeft, {VK_CONTROL, VK_SHIFT});
  const bool told = PumpUntil([&] { return listener.gestures >= 1; }, 3000);
  DWORD_PTR answer = 0;
  const bool answered =
      ::SendMessageTimeoutA(window.load(), WM_APP + 5, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer) != 0;
  ::SetEvent(quit.Get());
  dialog.join();
  ASSERT_TRUE(told) << "no gesture";
  EXPECT_EQ(listener.gestures, 1);
  EXPECT_EQ(listener.lastThread, ::GetCurrentThreadId()) << "a listener ran on the clicked thread";
  EXPECT_TRUE(answered && answer == 55) << "the clicked thread stopped";
}

}  // namespace
