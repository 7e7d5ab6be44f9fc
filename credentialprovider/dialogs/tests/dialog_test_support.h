// What the provider's dialog tests share: a dialog on a thread of its own (as the provider runs
// them), finding this process's windows from the test thread, reading them back, and typing
// into them as a person does, through SendInput.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/ui_thread.h"
#include "testing/display/display_test_support.h"

namespace DialogTest {

using DisplayTest::FindOwnWindow;
using DisplayTest::Click;
using DisplayTest::ItemText;
using DisplayTest::PostClick;
using DisplayTest::SaveScreenshot;
using DisplayTest::TypeText;
using DisplayTest::WaitUntilGone;
using DisplayTest::Wide;
using DisplayTest::WindowTextOf;

// Polls until `found` answers something, or the time is up.
inline HWND WaitForWindow(const std::function<HWND()>& found, int timeoutMs = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  do {
    if (HWND window = found()) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  return nullptr;
}

inline HWND WaitForOwnWindow(const std::wstring& caption, int timeoutMs = 10000) {
  return WaitForWindow([&] { return FindOwnWindow(caption); }, timeoutMs);
}

// A visible window of this process that `owner` owns (a message box or a child dialog), or null.
inline HWND FindOwnedWindow(HWND owner) {
  struct Search {
    HWND owner;
    HWND found;
    static BOOL CALLBACK Visit(HWND window, LPARAM param) {
      auto* s = reinterpret_cast<Search*>(param);
      DWORD process = 0;
      ::GetWindowThreadProcessId(window, &process);
      if (process != ::GetCurrentProcessId() || !::IsWindowVisible(window)) return TRUE;
      if (::GetWindow(window, GW_OWNER) != s->owner) return TRUE;
      s->found = window;
      return FALSE;
    }
  } search{owner, nullptr};
  ::EnumWindows(&Search::Visit, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

inline HWND WaitForOwnedWindow(HWND owner, int timeoutMs = 10000) {
  return WaitForWindow([&] { return FindOwnedWindow(owner); }, timeoutMs);
}

// The window text as the multibyte window procedure holds it (code page 932).
inline std::string ItemTextA(HWND dialog, int id) {
  char text[512] = {};
  ::GetWindowTextA(::GetDlgItem(dialog, id), text, sizeof text);
  return text;
}

// The texts of the window's children, in z-order.
inline std::vector<std::wstring> ChildTexts(HWND window) {
  struct Collect {
    static BOOL CALLBACK Visit(HWND child, LPARAM param) {
      reinterpret_cast<std::vector<std::wstring>*>(param)->push_back(WindowTextOf(child));
      return TRUE;
    }
  };
  std::vector<std::wstring> texts;
  ::EnumChildWindows(window, &Collect::Visit, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

inline bool HasChildText(HWND window, const std::wstring& text) {
  for (const auto& child : ChildTexts(window)) {
    if (child == text) return true;
  }
  return false;
}

// The icon a message box shows, one of the system's shared icons.
inline HICON MessageBoxIcon(HWND box) {
  struct Find {
    static BOOL CALLBACK Visit(HWND child, LPARAM param) {
      if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) return TRUE;
      *reinterpret_cast<HICON*>(param) = reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0));
      return FALSE;
    }
  };
  HICON icon = nullptr;
  ::EnumChildWindows(box, &Find::Visit, reinterpret_cast<LPARAM>(&icon));
  return icon;
}

// Makes the dialog the foreground window with the keyboard focus on its control, from the
// test thread: the test thread's input is joined to the dialog's thread for the moment.
inline bool FocusControl(HWND dialog, int id) {
  const DWORD own = ::GetCurrentThreadId();
  const DWORD theirs = ::GetWindowThreadProcessId(dialog, nullptr);
  ::AttachThreadInput(own, theirs, TRUE);
  ::SetForegroundWindow(dialog);
  ::SetActiveWindow(dialog);
  const HWND control = ::GetDlgItem(dialog, id);
  ::SetFocus(control);
  const bool focused = ::GetFocus() == control;
  ::AttachThreadInput(own, theirs, FALSE);
  return focused;
}

// Waits until the control's text has `length` characters (the typed keys have arrived).
inline bool WaitForTextLength(HWND dialog, int id, std::size_t length, int timeoutMs = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (ItemText(dialog, id).size() != length) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Runs `body` on a user-interface thread of its own and keeps its answer.
class CBodyThread : public Framework::CUIThread {
 public:
  explicit CBodyThread(std::function<INT_PTR()> body) : m_body(std::move(body)) {}
  ~CBodyThread() override { Framework::QuitThreadAndWait(*this, 10000); }

  // Waits for the thread's end; true when it ended within the time.
  bool Join(DWORD timeoutMs = 10000) const { return ::WaitForSingleObject(ThreadHandle(), timeoutMs) == WAIT_OBJECT_0; }
  INT_PTR Result() const { return m_result; }

 protected:
  bool InitInstance() override {
    m_result = m_body();
    return false;
  }

 private:
  std::function<INT_PTR()> m_body;
  INT_PTR m_result = -2;
};

}  // namespace DialogTest
