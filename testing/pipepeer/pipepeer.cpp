// Plays the other process of the pipe tests.
//
//   pipepeer server <name> <buffer size> <ready event> [wide]
//     Serves an echo: each message comes back as [u32 client process id][message]. The message
//     "quit" is answered with "bye" and stops the server. The ready event is set once the pipe
//     exists. Exit code: the result of Run (0 after the stop).
//   pipepeer client <name> <buffer size> <message size> <count>
//     Connects (5000 ms) and sends <count> patterned messages of <message size> bytes, each
//     answered by the test's server with [u32 client process id][message]; checks every reply.
//     Exit code 0 when every reply was right, else the number of the step that failed.
#include "foundation/pipe/command_client.h"
#include "foundation/pipe/command_server.h"
#include "testing/pipepeer/pattern.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::u16string Widen(const std::string& text) {
  std::u16string wide;
  for (char c : text) wide.push_back(static_cast<unsigned char>(c));
  return wide;
}

class CEchoServer : public Pipe::Command::CServer {
 public:
  template <typename Name>
  CEchoServer(Name name, std::uint32_t bufferSize, HANDLE ready)
      : CServer(std::move(name), bufferSize), m_ready(ready) {}

  bool Create() override {
    const bool created = CServer::Create();
    if (created && m_ready != nullptr) SetEvent(m_ready);
    return created;
  }

  void OnReceive(const std::vector<std::uint8_t>& message, std::uint32_t clientProcessId) override {
    if (message.size() == 4 && std::memcmp(message.data(), "quit", 4) == 0) {
      Write("bye", 3);
      Stop();
      return;
    }
    std::vector<std::uint8_t> reply(4 + message.size());
    std::memcpy(reply.data(), &clientProcessId, 4);
    if (!message.empty()) std::memcpy(reply.data() + 4, message.data(), message.size());
    Write(reply.data(), static_cast<std::uint32_t>(reply.size()));
  }

 private:
  HANDLE m_ready;
};

int RunServer(int argc, char** argv) {
  if (argc < 5) return 90;
  const std::string name = argv[2];
  const auto bufferSize = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
  HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[4]);
  const bool wide = argc > 5 && std::strcmp(argv[5], "wide") == 0;
  int result;
  if (wide) {
    CEchoServer server(Widen(name), bufferSize, ready);
    result = server.Run();
  } else {
    CEchoServer server(name, bufferSize, ready);
    result = server.Run();
  }
  if (ready != nullptr) CloseHandle(ready);
  return result;
}

int RunClient(int argc, char** argv) {
  if (argc < 6) return 90;
  const auto bufferSize = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
  const std::size_t size = std::strtoul(argv[4], nullptr, 10);
  const unsigned count = std::strtoul(argv[5], nullptr, 10);
  Pipe::Command::CClient client(std::string(argv[2]), bufferSize);
  if (!client.ConnectWithTimeout(5000)) return 91;
  const DWORD self = GetCurrentProcessId();
  for (unsigned i = 0; i < count; ++i) {
    const std::vector<std::uint8_t> request = PipeTest::Pattern(size, i + 1);
    std::vector<std::uint8_t> reply;
    if (client.Transact(request.data(), static_cast<std::uint32_t>(request.size()), reply) != 1) return 10 + i;
    if (reply.size() != 4 + request.size()) return 30 + i;
    if (std::memcmp(reply.data(), &self, 4) != 0) return 50 + i;
    if (std::memcmp(reply.data() + 4, request.data(), request.size()) != 0) return 70 + i;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc >= 2 && std::strcmp(argv[1], "server") == 0) return RunServer(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "client") == 0) return RunClient(argc, argv);
  } catch (...) {
    return 98;
  }
  return 99;
}
