// A thread with its own message queue and loop, for the worker and dialog threads. The owner
// keeps the object alive until the thread has ended (QuitThreadAndWait), so the handle and id
// stay valid for as long as anyone waits on them.
#pragma once

#include <windows.h>

#include <functional>
#include <map>

#include "framework/handle.h"

namespace Framework {

class CUIThread {
 public:
  using ThreadMessageHandler = std::function<void(WPARAM, LPARAM)>;

  CUIThread() = default;
  CUIThread(const CUIThread&) = delete;
  CUIThread& operator=(const CUIThread&) = delete;
  // The thread must have ended before this runs: it still uses the derived object.
  virtual ~CUIThread() = default;

  // Starts the thread and returns once its message queue exists, so that a thread message
  // posted right after the call is not lost. False when the thread cannot be made or started
  // twice.
  bool Start(int priority = THREAD_PRIORITY_NORMAL);

  // Runs InitInstance, the loop and ExitInstance on the calling thread instead, for a
  // program's main thread; answers the exit code. Thread messages reach this object's
  // handlers meanwhile, also inside modal dialogs.
  int RunOnCurrentThread();

  DWORD ThreadId() const noexcept { return m_threadId; }
  HANDLE ThreadHandle() const noexcept { return m_thread.Get(); }
  bool PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) const noexcept;
  // True while the thread runs (started and not yet ended).
  bool IsRunning() const noexcept;

  // Handlers for thread messages (window handle NULL). Set them before Start, or on the
  // thread itself: the table is not locked.
  void SetThreadMessageHandler(UINT message, ThreadMessageHandler handler);

  // Destroying the main window ends the thread's message loop.
  void SetMainWindow(HWND window) noexcept { m_mainWindow = window; }
  HWND MainWindow() const noexcept { return m_mainWindow; }

  // Messages are taken with the wide functions when set, so that UTF-16 windows see their
  // characters unconverted. Set before Start.
  void SetWideMessages(bool wide) noexcept { m_wideMessages = wide; }
  bool WideMessages() const noexcept { return m_wideMessages; }

  // The object whose thread runs the caller, or nullptr on a thread not started by this class.
  static CUIThread* Current() noexcept;

  // Hands a thread message to its handler; true when one took it. Modal loops of dialogs call
  // this too, so that thread messages keep working while a dialog is open.
  virtual bool DispatchThreadMessage(const MSG& msg);
  // Lets the windows under the message's window look at it first (dialog keys, queries).
  virtual bool PreTranslateMessage(MSG& msg);
  // One message of the loop: thread messages to their handlers, the rest translated and
  // dispatched unless a window took it in PreTranslateMessage.
  void PumpMessage(MSG& msg);

 protected:
  // Runs on the new thread before the loop; false ends the thread without a loop.
  virtual bool InitInstance() { return true; }
  // Runs on the thread when it ends; its answer is the thread's exit code. By default the
  // quit message's code, or 0 when there was no loop.
  virtual int ExitInstance() { return m_quitCode; }
  // The message loop: until WM_QUIT, then ExitInstance.
  virtual int Run();

 private:
  static unsigned __stdcall ThreadProc(void* self);
  int RunOnThread();

  CHandle m_thread;
  DWORD m_threadId = 0;
  HANDLE m_queueReady = nullptr;  // owned by Start while it waits
  HWND m_mainWindow = nullptr;
  bool m_wideMessages = false;
  int m_quitCode = 0;
  std::map<UINT, ThreadMessageHandler> m_handlers;

  friend class CWindow;  // clears the main window when it is destroyed
};

// Ends a thread from its owner: posts WM_QUIT, waits at most the time-out for the thread to
// end and otherwise terminates it with exit code 0xFFFFFFFF. Answers true when the thread
// ended by itself. The handle and id are taken before the quit message is posted.
bool QuitThreadAndWait(CUIThread& thread, DWORD timeoutMs = 10000) noexcept;

// The same for an owner whose windows the thread may send to before it ends: while it waits,
// the owner handles the messages other threads send to it (and only those; posted messages
// stay in its queue), so a thread blocked in such a send can finish and end.
bool QuitThreadAndWaitDispatchingSent(CUIThread& thread, DWORD timeoutMs = 10000) noexcept;

}  // namespace Framework
