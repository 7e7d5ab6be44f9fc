/*
 * Runs a command server on its own thread, swallowing exceptions at the thread boundary, and
 * remembers the first stop's result for later calls.
 */
#include "foundation/pipe/server_thread.h"

namespace Pipe::Command {

std::unique_ptr<CServerThread> CServerThread::Start(CServer& server) {
  std::unique_ptr<CServerThread> thread(new CServerThread(server));
  if (!thread->CUIThread::Start()) return nullptr;
  return thread;
}

CServerThread::~CServerThread() { Stop(); }

bool CServerThread::InitInstance() {
  try {
    m_server.Run();
  } catch (...) {
  }
  return false;
}

bool CServerThread::Stop() {
  if (ThreadHandle() == nullptr) return true;
  if (m_stopped) return m_endedByItself;
  try {
    // Must precede the quit request: the thread sits inside `Run` until the server stops.
    m_server.Stop();
  } catch (...) {
  }
  m_stopped = true;
  m_endedByItself = Framework::QuitThreadAndWait(*this);
  return m_endedByItself;
}

}  // namespace Pipe::Command
