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

  bool HasEnded() const { return thread_ == nullptr || WaitForSingleObject(thread_, 0) == WAIT_OBJECT_0; }
  CEventClientWnd* Window() const { return window_.load(); }

 private:
  static DWORD WINAPI ThreadProc(void* parameter);
  bool InitInstance();
  void ExitInstance();
  void Run();

  std::string announceName_;
  std::string queryName_;
  HWND targetWindow_;
  UINT targetMessage_;
  std::atomic<CEventClientWnd*> window_{nullptr};
  HINSTANCE module_ = nullptr;
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;
  HANDLE queueReady_ = nullptr;
  HMODULE moduleReference_ = nullptr;  // released by the thread as it ends
};

}  // namespace EventNotice
