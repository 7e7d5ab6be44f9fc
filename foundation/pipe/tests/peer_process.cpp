/*
 * Starts and ends the helper process of the pipe tests and makes the names both sides share. Pipe
 * and event names combine the process id with one atomic counter, so no two made by a process are
 * equal.
 */
#include "peer_process.h"

#include <atomic>
#include <vector>

namespace PipeTest {
namespace {

std::atomic<unsigned> g_counter{0};

std::string PeerPath() {
  // The build gives a Unix path; Wine sees the root file system as drive Z:.
  std::string path = "Z:";
  for (const char c : std::string(PIPEPEER_EXE)) path.push_back(c == '/' ? '\\' : c);
  return path;
}

}  // namespace

std::string UniquePipeName() {
  return "\\\\.\\pipe\\foundation_pipe_test-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(++g_counter);
}

CPeerProcess::CPeerProcess(const std::string& arguments) {
  const std::string path = PeerPath();
  std::string commandLine = "\"" + path + "\" " + arguments;
  // CreateProcess takes a writable, terminated command line, hence the copy.
  std::vector<char> buffer(commandLine.begin(), commandLine.end());
  buffer.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(path.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    return;
  }
  CloseHandle(info.hThread);
  m_process = info.hProcess;
  m_processId = info.dwProcessId;
}

CPeerProcess::~CPeerProcess() {
  if (m_process == nullptr) return;
  if (WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT) {
    TerminateProcess(m_process, 1);
    // TerminateProcess only starts the termination, so the handle is waited on before it is
    // closed.
    WaitForSingleObject(m_process, 5000);
  }
  CloseHandle(m_process);
}

// A peer that did not start also gives -1, as does an exit code of 0xFFFFFFFF.
long CPeerProcess::WaitForExit(DWORD milliseconds) {
  if (m_process == nullptr) return -1;
  if (WaitForSingleObject(m_process, milliseconds) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  if (!GetExitCodeProcess(m_process, &code)) return -1;
  return static_cast<long>(code);
}

// Manual reset keeps the event set, so a wait that begins after the signal still succeeds.
CReadyEvent::CReadyEvent()
    : m_name("foundation_pipe_test-ready-" + std::to_string(GetCurrentProcessId()) + "-" +
             std::to_string(++g_counter)),
      m_event(CreateEventA(nullptr, TRUE, FALSE, m_name.c_str())) {}

CReadyEvent::~CReadyEvent() {
  if (m_event != nullptr) CloseHandle(m_event);
}

}  // namespace PipeTest
