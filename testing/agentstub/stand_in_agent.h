// A stand-in session agent (testing/agentstub, named TarnixUI.exe) in a process of its own,
// for the tests of the provider's side of the protocol. The process ends with the object.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace Testing {

inline std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string program(path);
  return program.substr(0, program.rfind('\\') + 1);
}

inline std::string TempFolder() {
  char path[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, path);
  return path;
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Where the agent discovery of this test program looks: TarnixUI.exe beside it.
inline std::string AgentBesideProgram() { return ProgramFolder() + "TarnixUI.exe"; }

class CStandInAgent {
 public:
  // `mode` is the stand-in's first argument (serve, hold, delayed:<ms>, stall-on-cancel,
  // silent, late, nopipe); the call returns once its pipe exists, or after 20 s.
  explicit CStandInAgent(const std::string& mode, const std::string& program = AgentBesideProgram()) {
    static std::atomic<int> counter{0};
    const std::string tag = std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++);
    m_log = TempFolder() + "stand-in-agent-" + tag + ".log";
    DeleteFileA(m_log.c_str());
    const std::string eventName = "stand-in-agent-ready-" + tag;
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    std::string command = "\"" + program + "\" " + mode + " \"" + m_log + "\" " + eventName;
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &info)) {
      m_process = info.hProcess;
      m_id = info.dwProcessId;
      CloseHandle(info.hThread);
      const HANDLE waits[2] = {ready, m_process};
      m_ready = WaitForMultipleObjects(2, waits, FALSE, 20000) == WAIT_OBJECT_0;
    }
    CloseHandle(ready);
  }
  ~CStandInAgent() {
    Stop();
    DeleteFileA(m_log.c_str());
  }
  CStandInAgent(const CStandInAgent&) = delete;
  CStandInAgent& operator=(const CStandInAgent&) = delete;

  void Stop() {
    if (m_process == nullptr) return;
    TerminateProcess(m_process, 0);
    WaitForSingleObject(m_process, 5000);
    CloseHandle(m_process);
    m_process = nullptr;
  }
  bool Ready() const { return m_ready; }
  std::uint32_t Id() const { return m_id; }
  // Waits until the log holds `line`.
  bool LogHas(const std::string& line, int milliseconds = 5000) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    do {
      if (LogCount(line) > 0) return true;
      Sleep(20);
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }
  // How often the log holds `line` as a whole line now.
  int LogCount(const std::string& line) const {
    const std::string log = Log();
    int count = 0;
    for (std::size_t at = log.find(line + "\n"); at != std::string::npos; at = log.find(line + "\n", at + 1)) {
      if (at == 0 || log[at - 1] == '\n') ++count;
    }
    return count;
  }
  std::string Log() const { return ReadWholeFile(m_log); }

 private:
  HANDLE m_process = nullptr;
  std::uint32_t m_id = 0;
  bool m_ready = false;
  std::string m_log;
};

}  // namespace Testing
