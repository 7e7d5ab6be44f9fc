// The thread that runs a command server: it runs `Run` and ends when `Run` returns.
#pragma once

#include "foundation/pipe/command_server.h"
#include "framework/ui_thread.h"

#include <memory>

namespace Pipe::Command {

class CServerThread : public Framework::CUIThread {
 public:
  // Starts a thread running `server.Run()`; the server is not owned and must outlive the
  // thread. Null when the thread cannot be started.
  static std::unique_ptr<CServerThread> Start(CServer& server);

  // Stops the thread when it still runs.
  ~CServerThread() override;

  // Stops the server, then ends the thread: WM_QUIT, a wait of at most 10000 ms, and
  // termination with exit code 0xFFFFFFFF after that. True when the thread ended by itself.
  bool Stop();

 protected:
  // Runs the server and answers false, so that the thread ends when `Run` returns.
  bool InitInstance() override;

 private:
  explicit CServerThread(CServer& server) : m_server(server) {}

  CServer& m_server;
  bool m_stopped = false;
  bool m_endedByItself = false;
};

}  // namespace Pipe::Command
