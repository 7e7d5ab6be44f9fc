// A command server for the tests: keeps every message with the client's process id, answers
// each with [u32 client process id][message] unless told otherwise, and keeps what Run answered.
#pragma once

#include "foundation/pipe/command_server.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace PipeTest {

struct Received {
  std::vector<std::uint8_t> message;
  std::uint32_t clientProcessId;
};

class CRecordingServer : public Pipe::Command::CServer {
 public:
  template <typename Name>
  explicit CRecordingServer(Name name, std::uint32_t bufferSize = 1024) : CServer(std::move(name), bufferSize) {}

  int Run() override {
    const int result = CServer::Run();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_runResult = result;
    m_runEnded = true;
    return result;
  }

  void OnReceive(const std::vector<std::uint8_t>& message, std::uint32_t clientProcessId) override {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_received.push_back({message, clientProcessId});
    }
    if (onReceive) {
      onReceive(*this, message);
      return;
    }
    std::vector<std::uint8_t> reply(4 + message.size());
    std::memcpy(reply.data(), &clientProcessId, 4);
    if (!message.empty()) std::memcpy(reply.data() + 4, message.data(), message.size());
    Write(reply.data(), static_cast<std::uint32_t>(reply.size()));
  }

  std::vector<Received> ReceivedMessages() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
  }
  bool RunEnded() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_runEnded;
  }
  int RunResult() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_runResult;
  }

  // Replaces the echo when set.
  std::function<void(CRecordingServer&, const std::vector<std::uint8_t>&)> onReceive;

 private:
  std::mutex m_mutex;
  std::vector<Received> m_received;
  bool m_runEnded = false;
  int m_runResult = 1;
};

inline std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace PipeTest
