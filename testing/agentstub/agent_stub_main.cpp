// Stand-in session agent: TarnixUI.exe <mode> <log file> <ready event name>
//   serve   runs the agent's real command server (process-id attach check only: under Wine
//           every process runs as one user). A ShowInputPassword of mode 1 or 2 is answered
//           with the first user and the password "pw-" + its account; mode 3 is answered with a
//           cancellation. Each event goes to the log file as a line.
//   silent  owns the agent's pipe, takes a connection and reads, and never answers.
//   late    owns the agent's pipe and answers every request with a plain success, but only
//           6500 ms after it came (later than the provider waits).
//   nopipe  owns no pipe at all.
// The ready event is set once the pipe exists (or at once for nopipe). The program ends when
// its standard input closes or after 120 s.
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "foundation/pipe/server_thread.h"
#include "productdata/protocol/name_manager.h"
#include "sessionagent/cp_ui_server.h"

using namespace Quorvel::CredentialProviderUICommand;

namespace {

std::string g_log;
HANDLE g_ready = nullptr;

void Log(const std::string& line) {
  static std::mutex lock;
  std::lock_guard guard(lock);
  if (FILE* f = std::fopen(g_log.c_str(), "ab")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

// The answers leave from the main thread, as in the agent, not from the server thread.
class CMainQueue {
 public:
  void Post(std::function<void()> job) {
    std::lock_guard guard(m_lock);
    m_jobs.push_back(std::move(job));
    m_wake.notify_one();
  }
  bool RunOne(std::chrono::milliseconds wait) {
    std::unique_lock guard(m_lock);
    if (!m_wake.wait_for(guard, wait, [&] { return !m_jobs.empty(); })) return false;
    auto job = std::move(m_jobs.front());
    m_jobs.pop_front();
    guard.unlock();
    job();
    return true;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_jobs;
};

class CStubServer : public CCPUIServer {
 public:
  CStubServer() : CCPUIServer(std::make_unique<CProcessIdAttachPolicy>()) {}
  bool Create() override {
    const bool created = CCPUIServer::Create();
    if (created && g_ready != nullptr) SetEvent(g_ready);
    return created;
  }
};

class CStubListener : public ICPUIServerEventListener {
 public:
  CStubListener(CCPUIServerHandler& server, CMainQueue& queue) : m_server(server), m_queue(queue) {}
  void OnShowInputPassword(const CInputPasswordParamW& request) override {
    Log("show " + std::to_string(request.GetMode()) + " " + std::to_string(request.GetUsers().size()));
    const CInputPasswordParamW copy = request;
    m_queue.Post([this, copy] {
      if (copy.GetMode() == 3 || copy.GetUsers().empty()) {
        Log(std::string("sent-cancel ") + (m_server.SendCancel() ? "ok" : "failed"));
        return;
      }
      const auto& user = copy.GetUsers()[0];
      CInputPasswordValueW value;
      value.SetMode(copy.GetMode());
      value.SetAccount(user.GetAccount());
      value.SetUserValue(user.GetUserValue());
      value.SetPassword(u"pw-" + user.GetAccount());
      Log(std::string("sent-answer ") + (m_server.SendInputPassword(value) ? "ok" : "failed"));
    });
  }
  void OnCancelInputPassword() override { Log("cancel"); }

 private:
  CCPUIServerHandler& m_server;
  CMainQueue& m_queue;
};

bool InputClosed() {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD available = 0;
  if (in == nullptr || in == INVALID_HANDLE_VALUE) return false;
  if (GetFileType(in) != FILE_TYPE_PIPE) return false;
  return !PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr);
}

int Serve() {
  CStubServer server;
  CMainQueue queue;
  CStubListener listener(server, queue);
  server.AddListener(&listener);
  auto thread = Pipe::Command::CServerThread::Start(server);
  if (!thread) return 2;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < end && !InputClosed()) queue.RunOne(std::chrono::milliseconds(50));
  thread->Stop();
  return 0;
}

void WaitForEnd() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < end && !InputClosed()) Sleep(50);
}

// Owns the agent's pipe without its server: takes one client at a time and hands every chunk
// it reads to `onRead`. The thread ends with the process.
int RunRawPipe(std::function<void(HANDLE pipe, DWORD read)> onRead) {
  const std::u16string name = CNameManagerW::GetCPUIServerName(GetCurrentProcessId());
  HANDLE pipe = CreateNamedPipeW(reinterpret_cast<LPCWSTR>(name.c_str()), PIPE_ACCESS_DUPLEX, 0, 1, 1024, 1024,
                                 60000, nullptr);
  if (pipe == INVALID_HANDLE_VALUE) return 2;
  SetEvent(g_ready);
  std::thread([pipe, onRead = std::move(onRead)] {
    for (;;) {
      if (ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED) {
        char buffer[1024];
        DWORD read = 0;
        while (ReadFile(pipe, buffer, sizeof(buffer), &read, nullptr)) onRead(pipe, read);
      }
      DisconnectNamedPipe(pipe);
    }
  }).detach();
  WaitForEnd();
  ExitProcess(0);
}

int Silent() {
  return RunRawPipe([](HANDLE, DWORD read) { Log("swallowed " + std::to_string(read)); });
}

int Late() {
  return RunRawPipe([](HANDLE pipe, DWORD) {
    Sleep(6500);
    const char success[4] = {0, 0, 0, 0};
    DWORD written = 0;
    Log(std::string("late-reply ") + (WriteFile(pipe, success, 4, &written, nullptr) ? "written" : "failed"));
  });
}

int NoPipe() {
  SetEvent(g_ready);
  WaitForEnd();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 1;
  const std::string mode = argv[1];
  g_log = argv[2];
  g_ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[3]);
  try {
    if (mode == "serve") return Serve();
    if (mode == "silent") return Silent();
    if (mode == "late") return Late();
    if (mode == "nopipe") return NoPipe();
  } catch (...) {
    return 3;
  }
  return 1;
}
