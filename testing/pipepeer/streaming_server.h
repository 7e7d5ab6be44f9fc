// A hostile pipe server for the clients' tests: it takes one client, reads its request and
// answers with an endless stream of bytes, until the client hangs up or `cap` bytes went out.
// Only whole blocks of 8 MiB count as gone out.
// It runs on a thread of the test's own process, so the pipe's server is the test itself.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace PipeTest {

class CStreamingServer {
 public:
  explicit CStreamingServer(const std::string& name, std::size_t cap = std::size_t{32} << 20)
      : m_name(name), m_cap(cap) {
    m_pipe = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1,
                              1024, 1024, 60000, nullptr);
    if (m_pipe == INVALID_HANDLE_VALUE) return;
    m_thread = std::thread([this] { Serve(); });
  }
  CStreamingServer(const CStreamingServer&) = delete;
  CStreamingServer& operator=(const CStreamingServer&) = delete;
  ~CStreamingServer() { WaitForEnd(); }

  bool IsListening() const { return m_pipe != INVALID_HANDLE_VALUE; }

  // Waits for the stream to end (the client must have hung up, or the cap been reached) and
  // answers how many bytes went out. A server that never got a client is released first.
  std::size_t WaitForEnd() {
    if (m_thread.joinable()) {
      if (!m_connected.load()) {
        HANDLE unblock = CreateFileA(m_name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (unblock != INVALID_HANDLE_VALUE) CloseHandle(unblock);
      }
      m_thread.join();
    }
    if (m_pipe != INVALID_HANDLE_VALUE) {
      CloseHandle(m_pipe);
      m_pipe = INVALID_HANDLE_VALUE;
    }
    return m_streamed.load();
  }

 private:
  void Serve() {
    if (!ConnectNamedPipe(m_pipe, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return;
    m_connected = true;
    char request[1024];
    DWORD read = 0;
    if (!ReadFile(m_pipe, request, sizeof(request), &read, nullptr)) return;
    // Every block begins like a success reply, so only the length tells it from one. A block
    // is one write far larger than the pipe's buffer: its bytes wait in the pipe until the
    // client has read them, so the client never sees the pipe empty before a block is over.
    std::vector<char> block(std::size_t{8} << 20, '\x5A');
    block[0] = block[1] = block[2] = block[3] = 0;
    while (m_streamed.load() < m_cap) {
      DWORD written = 0;
      if (!WriteFile(m_pipe, block.data(), static_cast<DWORD>(block.size()), &written, nullptr)) break;
      m_streamed += written;
    }
    DisconnectNamedPipe(m_pipe);
  }

  std::string m_name;
  std::size_t m_cap;
  HANDLE m_pipe = INVALID_HANDLE_VALUE;
  std::atomic<bool> m_connected{false};
  std::atomic<std::size_t> m_streamed{0};
  std::thread m_thread;
};

}  // namespace PipeTest
