// Stand-in session agent: TarnixUI.exe <mode> <log file> <ready event name>
//   serve   runs the agent's real command server (process-id attach check only: under Wine
//           every process runs as one user). A ShowInputPassword of mode 1 or 2 is answered
//           with the first user and the password "pw-" + its account; mode 3 is answered with a
//           cancellation. Each event goes to the log file as a line, and so does each Attach
//           and Detach that comes in ("attach", "detach").
//   hold    the real server, which logs each show and cancel and answers nothing itself, as an
//           agent whose user never types.
//   delayed:<ms>
//           as serve, but each answer leaves <ms> milliseconds after its show, whether or not
//           a cancel came meanwhile (an answer already on its way when the cancel comes).
//   stall-on-cancel
//           as hold, but CancelInputPassword and Detach are never replied to ("stall <n>").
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
#include "productdata/protocol/protocol_constants.h"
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

std::uint32_t CommandOf(const std::vector<std::uint8_t>& message) {
  if (message.size() < 4) return 0;
  return static_cast<std::uint32_t>(message[0]) | static_cast<std::uint32_t>(message[1]) << 8 |
         static_cast<std::uint32_t>(message[2]) << 16 | static_cast<std::uint32_t>(message[3]) << 24;
}

// What the stand-in does with a request, by its mode.
struct CBehaviour {
  bool answers = true;
  DWORD answerDelayMs = 0;
  bool stallsOnCancel = false;
};

class CStubServer : public CCPUIServer {
 public:
  explicit CStubServer(const CBehaviour& behaviour)
      : CCPUIServer(std::make_unique<CProcessIdAttachPolicy>()), m_behaviour(behaviour) {}
  bool Create() override {
    const bool created = CCPUIServer::Create();
    if (created && g_ready != nullptr) SetEvent(g_ready);
    return created;
  }
  void OnReceive(const std::vector<std::uint8_t>& message, std::uint32_t clientProcessId) override {
    const std::uint32_t command = CommandOf(message);
    if (m_behaviour.stallsOnCancel && (command == kAgentCancelInputPassword || command == kAgentDetach)) {
      Log("stall " + std::to_string(command));
      return;
    }
    if (command == kAgentAttach) Log("attach");
    if (command == kAgentDetach) Log("detach");
    CCPUIServer::OnReceive(message, clientProcessId);
  }

 private:
  CBehaviour m_behaviour;
};

class CStubListener : public ICPUIServerEventListener {
 public:
  CStubListener(CCPUIServerHandler& server, CMainQueue& queue, const CBehaviour& behaviour)
      : m_server(server), m_queue(queue), m_behaviour(behaviour) {}
  void OnShowInputPassword(const CInputPasswordParamW& request) override {
    Log("show " + std::to_string(request.GetMode()) + " " + std::to_string(request.GetUsers().size()));
    if (!m_behaviour.answers) return;
    const CInputPasswordParamW copy = request;
    const DWORD delay = m_behaviour.answerDelayMs;
    m_queue.Post([this, copy, delay] {
      if (delay != 0) Sleep(delay);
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
  CBehaviour m_behaviour;
};

bool InputClosed() {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD available = 0;
  if (in == nullptr || in == INVALID_HANDLE_VALUE) return false;
  if (GetFileType(in) != FILE_TYPE_PIPE) return false;
  return !PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr);
}

int Serve(const CBehaviour& behaviour) {
  CStubServer server(behaviour);
  CMainQueue queue;
  CStubListener listener(server, queue, behaviour);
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
    if (mode == "serve") return Serve({});
    if (mode == "hold") return Serve({.answers = false});
    if (mode.rfind("delayed:", 0) == 0) {
      return Serve({.answerDelayMs = static_cast<DWORD>(std::stoul(mode.substr(8)))});
    }
    if (mode == "stall-on-cancel") return Serve({.answers = false, .stallsOnCancel = true});
    if (mode == "silent") return Silent();
    if (mode == "late") return Late();
    if (mode == "nopipe") return NoPipe();
  } catch (...) {
    return 3;
  }
  return 1;
}
