// The thread that runs a command server: it runs `Run` and ends when `Run` returns.
#pragma once

#include "foundation/pipe/command_server.h"

#include <windows.h>

#include <cstdint>
#include <memory>

namespace Pipe::Command {

class CServerThread {
 public:
  // Starts a thread running `server.Run()`; the server is not owned and must outlive the
  // thread. Null when the thread cannot be started.
  static std::unique_ptr<CServerThread> Start(CServer& server);

  CServerThread(const CServerThread&) = delete;
  CServerThread& operator=(const CServerThread&) = delete;
  // Stops the thread when it still runs.
  ~CServerThread();

  // Stops the server, posts WM_QUIT, waits at most 10000 ms and then terminates the thread
  // with exit code 0xFFFFFFFF. True when the thread ended by itself.
  bool Stop();

  HANDLE GetHandle() const { return m_thread; }
  DWORD GetThreadId() const { return m_threadId; }

 private:
  explicit CServerThread(CServer& server) : m_server(server) {}
  static DWORD WINAPI ThreadProc(void* self);
  // What the thread runs: the server's `Run`; any exception is swallowed.
  void InitInstance();

  CServer& m_server;
  HANDLE m_thread = nullptr;
  DWORD m_threadId = 0;
  bool m_stopped = false;
};

}  // namespace Pipe::Command
