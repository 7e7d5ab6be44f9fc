// The library's user-interface thread: it owns the hidden window and runs its message loop.
// Only a quit message ends it; destroying the window does not.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

#include "eventapi/library/event_client_wnd.h"
#include "framework/ui_thread.h"

namespace EventNotice {

class CEventClientThread : public Framework::CUIThread {
 public:
  CEventClientThread(std::string announceName, std::string queryName, HWND targetWindow, UINT targetMessage);
  CEventClientThread(const CEventClientThread&) = delete;
  CEventClientThread& operator=(const CEventClientThread&) = delete;

  // Starts the thread and returns once its message queue exists, so that a quit message posted
  // right after cannot be lost. The thread keeps this library loaded until it ends.
  bool Start();
  // Posts the quit message, waits up to 10 s and terminates the thread if it is still running.
  void Stop();
  // For a detach under the loader lock: waiting there would stall until the timeout, since
  // the thread cannot finish while the lock is held.
  void PostQuitWithoutWaiting();

  bool HasEnded() const { return !IsRunning(); }
  CEventClientWnd* Window() const { return m_window.load(); }

 protected:
  bool InitInstance() override;
  int ExitInstance() override;

 private:
  std::string m_announceName;
  std::string m_queryName;
  HWND m_targetWindow;
  UINT m_targetMessage;
  std::atomic<CEventClientWnd*> m_window{nullptr};
};

}  // namespace EventNotice
