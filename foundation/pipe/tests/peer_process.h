// The second process of the pipe tests (testing/pipepeer), and names unique to this program.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace PipeTest {

// A pipe name that no other test program of the shared prefix uses.
std::string UniquePipeName();

class CPeerProcess {
 public:
  // Starts pipepeer with the given arguments; IsRunning() tells whether it started.
  explicit CPeerProcess(const std::string& arguments);
  CPeerProcess(const CPeerProcess&) = delete;
  CPeerProcess& operator=(const CPeerProcess&) = delete;
  // Ends a peer that is still running (a failed test must not leave it behind).
  ~CPeerProcess();

  bool Started() const { return m_process != nullptr; }
  std::uint32_t ProcessId() const { return m_processId; }
  // Waits at most `milliseconds` for the peer to end; its exit code, or -1 on time-out.
  long WaitForExit(DWORD milliseconds);

 private:
  HANDLE m_process = nullptr;
  std::uint32_t m_processId = 0;
};

// An event the peer sets once its pipe exists.
class CReadyEvent {
 public:
  CReadyEvent();
  ~CReadyEvent();
  const std::string& Name() const { return m_name; }
  bool Wait(DWORD milliseconds) const { return WaitForSingleObject(m_event, milliseconds) == WAIT_OBJECT_0; }

 private:
  std::string m_name;
  HANDLE m_event;
};

}  // namespace PipeTest
