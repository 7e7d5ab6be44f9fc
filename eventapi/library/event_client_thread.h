// The library's user-interface thread: it owns the hidden window and runs its message loop.
// Only a quit message ends it; destroying the window does not.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

#include "eventapi/library/event_client_wnd.h"

namespace EventNotice {

class CEventClientThread {
 public:
  CEventClientThread(std::string announceName, std::string queryName, HWND targetWindow, UINT targetMessage);
  virtual ~CEventClientThread();
  CEventClientThread(const CEventClientThread&) = delete;
  CEventClientThread& operator=(const CEventClientThread&) = delete;

  // Creates the thread suspended, then resumes it and waits until its message queue exists,
  // so that a quit message posted right after cannot be lost.
  bool Start(HINSTANCE module);
  // Posts the quit message, waits up to 10 s and terminates the thread if it is still running.
  void Stop();
  // For a detach under the loader lock: waiting there would stall until the timeout, since
  // the thread cannot finish while the lock is held.
  void PostQuitWithoutWaiting();

  bool HasEnded() const { return m_thread == nullptr || WaitForSingleObject(m_thread, 0) == WAIT_OBJECT_0; }
  CEventClientWnd* Window() const { return m_window.load(); }

 private:
  static DWORD WINAPI ThreadProc(void* parameter);
  bool InitInstance();
  void ExitInstance();
  void Run();

  std::string m_announceName;
  std::string m_queryName;
  HWND m_targetWindow;
  UINT m_targetMessage;
  std::atomic<CEventClientWnd*> m_window{nullptr};
  HINSTANCE m_module = nullptr;
  HANDLE m_thread = nullptr;
  DWORD m_threadId = 0;
  HANDLE m_queueReady = nullptr;
  HMODULE m_moduleReference = nullptr;  // released by the thread as it ends
};

}  // namespace EventNotice
