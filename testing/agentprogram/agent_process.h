// A TarnixUI.exe (the shipped program or its test build) in a process of its own, started
// with its path as the whole command line, as the service starts it, and ended when the object
// goes. The tests find its hidden window and its dialogs, and send it what Windows would.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "productdata/protocol/name_manager.h"
#include "testing/display/display_test_support.h"

namespace Testing {

class CAgentProcess {
 public:
  // The password dialog's caption, Tavi ミルダン5 Pro.
  static const std::wstring& DialogCaption() {
    static const std::wstring caption = L"Tavi \x30DF\x30EB\x30C0\x30F3" L"5 Pro";
    return caption;
  }
  // The dialog's password edit.
  static constexpr int kPasswordEdit = 1003;

  // `folder`: the current folder the process starts in; this program's when empty.
  explicit CAgentProcess(const std::string& program, const std::string& folder = {}) {
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    std::string command = "\"" + program + "\"";
    if (!::CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup, &info))
      return;
    m_process = info.hProcess;
    m_id = info.dwProcessId;
    ::CloseHandle(info.hThread);
  }
  ~CAgentProcess() {
    if (m_process == nullptr) return;
    ::TerminateProcess(m_process, 0);
    ::WaitForSingleObject(m_process, 5000);
    ::CloseHandle(m_process);
  }
  CAgentProcess(const CAgentProcess&) = delete;
  CAgentProcess& operator=(const CAgentProcess&) = delete;

  std::uint32_t Id() const { return m_id; }
  bool Running() const { return m_process != nullptr && ::WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT; }
  // Waits for the process to end by itself; true when it did within the time.
  bool EndsWithin(DWORD milliseconds) const {
    return m_process != nullptr && ::WaitForSingleObject(m_process, milliseconds) == WAIT_OBJECT_0;
  }
  // Waits until the agent's pipe is there (or the agent has gone).
  bool WaitForPipe(int milliseconds = 10000) const {
    const std::u16string name = Quorvel::CredentialProviderUICommand::CNameManagerW::GetCPUIServerName(m_id);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end && Running()) {
      if (::WaitNamedPipeW(reinterpret_cast<LPCWSTR>(name.c_str()), 100)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // The agent's hidden window: a child of the desktop, found among the top-level windows.
  HWND HiddenWindow() const {
    return FindOwn([](HWND window) { return (::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) != 0; });
  }
  // The password dialog from the moment its window exists, shown or not yet; null before.
  HWND DialogWindow() const {
    return FindOwn([](HWND window) { return DisplayTest::WindowTextOf(window) == DialogCaption(); });
  }
  // A message to the hidden window, posted as Windows posts the session changes.
  bool Post(UINT message, WPARAM wParam, LPARAM lParam = 0) const {
    const HWND window = HiddenWindow();
    return window != nullptr && ::PostMessageW(window, message, wParam, lParam) != FALSE;
  }
  // The password dialog once it is on screen, or null.
  HWND Dialog(int timeoutMs) const { return DisplayTest::WaitForProcessWindow(m_id, DialogCaption(), timeoutMs); }

 private:
  // The first top-level window of the process that passes the test.
  HWND FindOwn(const std::function<bool(HWND)>& test) const {
    struct Search {
      DWORD id;
      const std::function<bool(HWND)>* test;
      HWND found;
    } search{m_id, &test, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
          auto* s = reinterpret_cast<Search*>(param);
          DWORD process = 0;
          ::GetWindowThreadProcessId(window, &process);
          if (process != s->id || !(*s->test)(window)) return TRUE;
          s->found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  HANDLE m_process = nullptr;
  std::uint32_t m_id = 0;
};

}  // namespace Testing
