#include "framework/ui_thread.h"

#include <process.h>

#include "framework/window.h"

namespace Framework {

namespace {
thread_local CUIThread* t_current = nullptr;
}

CUIThread* CUIThread::Current() noexcept { return t_current; }

bool CUIThread::Start(int priority) {
  if (m_thread || m_threadId != 0) return false;
  CHandle ready(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
  if (!ready) return false;
  m_queueReady = ready.Get();
  unsigned id = 0;
  const auto raw = ::_beginthreadex(nullptr, 0, &CUIThread::ThreadProc, this, CREATE_SUSPENDED, &id);
  if (raw == 0) {
    m_queueReady = nullptr;
    return false;
  }
  m_thread.Reset(reinterpret_cast<HANDLE>(raw));
  m_threadId = id;
  ::SetThreadPriority(m_thread.Get(), priority);
  ::ResumeThread(m_thread.Get());
  // The thread may die before it gets that far; then there is no queue to wait for.
  const HANDLE waits[2] = {ready.Get(), m_thread.Get()};
  ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
  m_queueReady = nullptr;
  return true;
}

unsigned __stdcall CUIThread::ThreadProc(void* self) {
  auto* thread = static_cast<CUIThread*>(self);
  MSG msg;
  // The first message call makes the queue; the owner may post from now on.
  ::PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  ::SetEvent(thread->m_queueReady);
  t_current = thread;
  const int code = thread->RunOnThread();
  t_current = nullptr;
  return static_cast<unsigned>(code);
}

int CUIThread::RunOnCurrentThread() {
  if (m_thread || m_threadId != 0) return -1;
  m_threadId = ::GetCurrentThreadId();
  MSG msg;
  ::PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  CUIThread* const outer = t_current;
  t_current = this;
  const int code = RunOnThread();
  t_current = outer;
  m_threadId = 0;
  return code;
}

int CUIThread::RunOnThread() {
  // Nothing may leave a thread procedure: a failure ends the thread with -1.
  try {
    if (!InitInstance()) return ExitInstance();
    return Run();
  } catch (...) {
    return -1;
  }
}

int CUIThread::Run() {
  MSG msg;
  for (;;) {
    const BOOL got = m_wideMessages ? ::GetMessageW(&msg, nullptr, 0, 0) : ::GetMessageA(&msg, nullptr, 0, 0);
    if (got == -1) {
      m_quitCode = -1;
      break;
    }
    if (got == 0) {
      m_quitCode = static_cast<int>(msg.wParam);
      break;
    }
    PumpMessage(msg);
  }
  return ExitInstance();
}

void CUIThread::PumpMessage(MSG& msg) {
  if (msg.hwnd == nullptr) {
    DispatchThreadMessage(msg);
    return;
  }
  if (PreTranslateMessage(msg)) return;
  ::TranslateMessage(&msg);
  if (m_wideMessages)
    ::DispatchMessageW(&msg);
  else
    ::DispatchMessageA(&msg);
}

bool CUIThread::DispatchThreadMessage(const MSG& msg) {
  const auto it = m_handlers.find(msg.message);
  if (it == m_handlers.end() || !it->second) return false;
  it->second(msg.wParam, msg.lParam);
  return true;
}

bool CUIThread::PreTranslateMessage(MSG& msg) { return CWindow::PreTranslateChain(msg); }

void CUIThread::SetThreadMessageHandler(UINT message, ThreadMessageHandler handler) {
  m_handlers[message] = std::move(handler);
}

bool CUIThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) const noexcept {
  return m_threadId != 0 && ::PostThreadMessageA(m_threadId, message, wParam, lParam) != FALSE;
}

bool CUIThread::IsRunning() const noexcept {
  return m_thread && ::WaitForSingleObject(m_thread.Get(), 0) == WAIT_TIMEOUT;
}

namespace {

// Waits for the thread's handle; with dispatchSent, sent messages are handled meanwhile.
bool WaitForThreadEnd(HANDLE handle, DWORD timeoutMs, bool dispatchSent) noexcept {
  if (!dispatchSent) return ::WaitForSingleObject(handle, timeoutMs) == WAIT_OBJECT_0;
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    const ULONGLONG now = ::GetTickCount64();
    const DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
    const DWORD result = ::MsgWaitForMultipleObjects(1, &handle, FALSE, left, QS_SENDMESSAGE);
    if (result == WAIT_OBJECT_0) return true;
    if (result != WAIT_OBJECT_0 + 1) return ::WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
    // Peeking handles every message sent to this thread; the filter takes nothing posted.
    MSG msg;
    ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

bool EndThread(CUIThread& thread, DWORD timeoutMs, bool dispatchSent) noexcept {
  const HANDLE handle = thread.ThreadHandle();
  const DWORD id = thread.ThreadId();
  if (handle == nullptr || id == 0) return false;
  if (id == ::GetCurrentThreadId()) {
    // Waiting for ourselves would only end in terminating ourselves.
    ::PostQuitMessage(0);
    return false;
  }
  // An ended thread needs no quit message; the open handle keeps its id from being reused,
  // so the message can never reach another thread either.
  if (::WaitForSingleObject(handle, 0) == WAIT_OBJECT_0) return true;
  ::PostThreadMessageA(id, WM_QUIT, 0, 0);
  if (WaitForThreadEnd(handle, timeoutMs, dispatchSent)) return true;
  ::TerminateThread(handle, 0xFFFFFFFF);
  ::WaitForSingleObject(handle, INFINITE);
  return false;
}

}  // namespace

bool QuitThreadAndWait(CUIThread& thread, DWORD timeoutMs) noexcept { return EndThread(thread, timeoutMs, false); }

bool QuitThreadAndWaitDispatchingSent(CUIThread& thread, DWORD timeoutMs) noexcept {
  return EndThread(thread, timeoutMs, true);
}

}  // namespace Framework
