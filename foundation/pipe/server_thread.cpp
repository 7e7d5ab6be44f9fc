#include "foundation/pipe/server_thread.h"

namespace Pipe::Command {
namespace {

constexpr DWORD kStopWait = 10000;
constexpr DWORD kTerminatedExitCode = 0xFFFFFFFF;

}  // namespace

std::unique_ptr<CServerThread> CServerThread::Start(CServer& server) {
  std::unique_ptr<CServerThread> thread(new CServerThread(server));
  // Suspended until the object is complete, so the thread never sees it half made.
  thread->m_thread = CreateThread(nullptr, 0, &CServerThread::ThreadProc, thread.get(), CREATE_SUSPENDED,
                                  &thread->m_threadId);
  if (thread->m_thread == nullptr) return nullptr;
  if (ResumeThread(thread->m_thread) == static_cast<DWORD>(-1)) {
    TerminateThread(thread->m_thread, kTerminatedExitCode);
    CloseHandle(thread->m_thread);
    thread->m_thread = nullptr;
    return nullptr;
  }
  return thread;
}

CServerThread::~CServerThread() { Stop(); }

DWORD WINAPI CServerThread::ThreadProc(void* self) {
  try {
    static_cast<CServerThread*>(self)->InitInstance();
  } catch (...) {
  }
  return 0;
}

void CServerThread::InitInstance() {
  try {
    m_server.Run();
  } catch (...) {
  }
}

bool CServerThread::Stop() {
  if (m_thread == nullptr) return m_stopped;
  // Handle and id are taken before the server is told to stop; they stay valid until the
  // wait is over, since only this object closes the handle.
  const HANDLE thread = m_thread;
  const DWORD threadId = m_threadId;
  try {
    m_server.Stop();
  } catch (...) {
  }
  PostThreadMessageA(threadId, WM_QUIT, 0, 0);
  const bool ended = WaitForSingleObject(thread, kStopWait) == WAIT_OBJECT_0;
  if (!ended) TerminateThread(thread, kTerminatedExitCode);
  CloseHandle(thread);
  m_thread = nullptr;
  m_stopped = ended;
  return ended;
}

}  // namespace Pipe::Command
