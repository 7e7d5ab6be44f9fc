// The enumerator thread as the product starts it, with real windows on this thread and the fake
// topology behind it.
#include "foundation/usb/enumerator_ui_thread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "testing/usbfake/fake_device_io.h"
#include "testing/usbfake/switch_device_io.h"
#include "testing/usbfake/topology_builders.h"

namespace {

using namespace UsbFake;
using WndEvent::CParam;

Topology KeysPlugged(int count) {
  Topology t;
  t.controllers.push_back(ControllerAt(0, {}, "{36fc9e60-c465-11cf-8056-444553540000}\\0001", "ROOT"));
  Hub root{"ROOT", 4, {}};
  for (int i = 1; i <= count; ++i) root.ports.push_back(DeviceOn(i, Key(0x0781, static_cast<std::uint16_t>(i), u"KEY")));
  t.hubs.push_back(root);
  return t;
}

// Message-only windows that count the enumerator's notification and may run a handler for it.
struct Receiver {
  int told = 0;
  std::function<void()> onTold;
};
std::map<HWND, Receiver>* g_receivers = nullptr;

LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == 0x8001 && g_receivers != nullptr) {
    auto& r = (*g_receivers)[window];
    ++r.told;
    if (r.onTold) r.onTold();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class EnumeratorUIThread : public ::testing::Test {
 protected:
  static constexpr const char* kClass = "usb_enumerator_ui_thread_test_receiver";

  EnumeratorUIThread() : none(KeysPlugged(0)), one(KeysPlugged(1)), two(KeysPlugged(2)) {
    g_receivers = &receivers;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ReceiverProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClass;
    RegisterClassA(&wc);
    io.Use(&one);
  }
  ~EnumeratorUIThread() override {
    for (auto& [window, r] : receivers) DestroyWindow(window);
    g_receivers = nullptr;
  }

  HWND NewWindow() {
    HWND w = CreateWindowExA(0, kClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(w, nullptr);
    receivers[w];
    return w;
  }
  static WndEvent::WindowHandle H(HWND w) { return reinterpret_cast<WndEvent::WindowHandle>(w); }

  // Pumps this thread's messages until the condition holds or five seconds passed.
  static bool PumpUntil(const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    while (!done()) {
      if (GetTickCount() - start > 5000) return false;
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
  }
  // Lets anything still on its way arrive.
  static void PumpFor(DWORD ms) {
    PumpUntil([start = GetTickCount(), ms] { return GetTickCount() - start >= ms; });
  }

  std::map<HWND, Receiver> receivers;
  CFakeDeviceIo none, one, two;
  CSwitchIo io;
};

TEST_F(EnumeratorUIThread, FirstScanBeforeStartReturnsAndLaterChangesReachEverySubscriber) {
  auto thread = Quorvel::USB::StartEnumeratorTaskThread(io);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(thread->GetDeviceList().size(), 1u);

  HWND sent = NewWindow();
  HWND posted = NewWindow();
  thread->AddReceiver(CParam(H(sent), 0x8001, CParam::kSend));
  thread->AddReceiver(CParam(H(posted), 0x8001, CParam::kPost));
  PumpFor(100);
  EXPECT_EQ(receivers[sent].told, 0);  // not told about the first list

  io.Use(&two);
  EXPECT_EQ(thread->RequestEnumerate(), 1);
  ASSERT_TRUE(PumpUntil([&] { return receivers[sent].told == 1 && receivers[posted].told == 1; }));
  EXPECT_EQ(thread->GetDeviceList().size(), 2u);

  // Nothing changed: nobody is told.
  EXPECT_EQ(thread->RequestEnumerate(), 1);
  PumpFor(200);
  EXPECT_EQ(receivers[sent].told, 1);
  EXPECT_EQ(receivers[posted].told, 1);

  // A destroyed window is dropped; the other is still told.
  DestroyWindow(posted);
  io.Use(&none);
  thread->RequestEnumerate();
  ASSERT_TRUE(PumpUntil([&] { return receivers[sent].told == 2; }));
  PumpFor(100);
  EXPECT_EQ(receivers[posted].told, 1);

  EXPECT_TRUE(Quorvel::USB::QuitThreadAndWait(*thread));
}

TEST_F(EnumeratorUIThread, SentNotificationHandlerMayReadTheListAndUnsubscribe) {
  auto thread = Quorvel::USB::StartEnumeratorTaskThread(io);
  ASSERT_NE(thread, nullptr);
  HWND first = NewWindow();
  HWND second = NewWindow();
  const CParam firstParam(H(first), 0x8001, CParam::kSend);
  const CParam secondParam(H(second), 0x8001, CParam::kSend);
  thread->AddReceiver(firstParam);
  thread->AddReceiver(secondParam);
  std::size_t seen = 0;
  // Inside the sent message, on this thread, while the enumerator thread waits for it: what a
  // window does from its timer or from WM_DESTROY must not wait for the enumerator's locks.
  receivers[first].onTold = [&] {
    seen = thread->GetDeviceList().size();
    thread->RemoveReceiver(firstParam);
    thread->RemoveReceiver(secondParam);
  };
  io.Use(&two);
  thread->RequestEnumerate();
  ASSERT_TRUE(PumpUntil([&] { return receivers[first].told == 1; }));
  EXPECT_EQ(seen, 2u);
  PumpFor(200);
  EXPECT_EQ(receivers[second].told, 0);  // unsubscribed before its turn
  EXPECT_TRUE(Quorvel::USB::QuitThreadAndWait(*thread));
}

TEST_F(EnumeratorUIThread, ThreadEndsWhenItsOwnerLetsGoWithoutQuitting) {
  auto thread = Quorvel::USB::StartEnumeratorTaskThread(io);
  ASSERT_NE(thread, nullptr);
  HANDLE handle = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), thread->ThreadHandle(), GetCurrentProcess(), &handle, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  thread.reset();
  const bool ended = WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
  // Left running, the thread would go on using the freed object.
  if (!ended) TerminateThread(handle, 0xFFFFFFFF);
  CloseHandle(handle);
  EXPECT_TRUE(ended);
}

}  // namespace
