// The command server's loop, stop and instance handling, driven from this process.
#include "foundation/pipe/command_client.h"
#include "foundation/pipe/server_thread.h"
#include "peer_process.h"
#include "recording_server.h"

#include <gtest/gtest.h>

#include <atomic>

namespace PipeTest {
namespace {

constexpr std::uint32_t kBuffer = 1024;

bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - start >= milliseconds) return false;
    Sleep(5);
  }
  return true;
}

TEST(ServerStopTest, StopEndsRunPromptlyWithoutTermination) {
  // Where the server is when the stop comes: waiting for a client, or connected and waiting
  // for the client's next message.
  for (const bool connected : {false, true}) {
    SCOPED_TRACE(connected ? "waiting for a message" : "waiting for a client");
    const std::string name = UniquePipeName();
    CRecordingServer server(name, kBuffer);
    auto thread = Pipe::Command::CServerThread::Start(server);
    ASSERT_TRUE(thread);
    Pipe::Command::CClient client(name, kBuffer);
    if (connected) {
      ASSERT_TRUE(client.ConnectWithTimeout(5000));
    } else {
      ASSERT_TRUE(WaitUntil([&] { return server.IsOpen(); }, 5000));
    }
    Sleep(100);

    const DWORD start = GetTickCount();
    EXPECT_TRUE(thread->Stop()) << "the thread had to be terminated";
    EXPECT_LT(GetTickCount() - start, 2000u);
    EXPECT_TRUE(server.RunEnded());
    EXPECT_EQ(server.RunResult(), 0);
    EXPECT_FALSE(server.IsOpen());
  }
}

TEST(ServerStopTest, StopBeforeRunMakesRunReturnAtOnce) {
  CRecordingServer server(UniquePipeName(), kBuffer);
  server.Stop();
  EXPECT_EQ(server.Run(), 0);
}

TEST(ServerStopTest, NoMessageIsHandledOnceTheStopFlagIsSet) {
  const std::string name = UniquePipeName();
  CRecordingServer server(name, kBuffer);
  server.onReceive = [](CRecordingServer& self, const std::vector<std::uint8_t>&) {
    self.Stop();
    self.Write("ok", 2);
    // The client's next message is already waiting when the server reads again.
    Sleep(300);
  };
  auto thread = Pipe::Command::CServerThread::Start(server);
  ASSERT_TRUE(thread);
  Pipe::Command::CClient client(name, kBuffer);
  ASSERT_TRUE(client.ConnectWithTimeout(5000));
  std::vector<std::uint8_t> reply;
  ASSERT_EQ(client.Transact("first", 5, reply), 1);
  EXPECT_TRUE(client.Write("second", 6));
  EXPECT_TRUE(WaitUntil([&] { return server.RunEnded(); }, 5000));
  EXPECT_TRUE(thread->Stop());
  const auto received = server.ReceivedMessages();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].message, Bytes("first"));
}

TEST(ServerClientsTest, ASecondClientConnectsOnlyAfterTheFirstHasGone) {
  const std::string name = UniquePipeName();
  CRecordingServer server(name, kBuffer);
  auto thread = Pipe::Command::CServerThread::Start(server);
  ASSERT_TRUE(thread);

  Pipe::Command::CClient first(name, kBuffer);
  ASSERT_TRUE(first.ConnectWithTimeout(5000));
  std::vector<std::uint8_t> reply;
  ASSERT_EQ(first.Transact("a", 1, reply), 1);

  Pipe::Command::CClient second(name, kBuffer);
  EXPECT_FALSE(second.ConnectWithTimeout(300)) << "two clients were connected to the one instance";
  first.Close();
  ASSERT_TRUE(second.ConnectWithTimeout(5000));
  ASSERT_EQ(second.Transact("b", 1, reply), 1);
  EXPECT_EQ(reply.size(), 5u);
  second.Close();

  // A third connection after both: the instance is kept between clients.
  Pipe::Command::CClient third(name, kBuffer);
  ASSERT_TRUE(third.ConnectWithTimeout(5000));
  ASSERT_EQ(third.Transact("c", 1, reply), 1);
  third.Close();
  EXPECT_TRUE(thread->Stop());

  const auto received = server.ReceivedMessages();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0].message, Bytes("a"));
  EXPECT_EQ(received[1].message, Bytes("b"));
  EXPECT_EQ(received[2].message, Bytes("c"));
  for (const auto& r : received) EXPECT_EQ(r.clientProcessId, GetCurrentProcessId());
}

TEST(ServerMessagesTest, WritesThatArriveBeforeThePeekAreOneMessage) {
  const std::string name = UniquePipeName();
  CRecordingServer server(name, kBuffer);
  server.onReceive = [](CRecordingServer&, const std::vector<std::uint8_t>& message) {
    // Holds the server while the client's next two writes arrive.
    if (message == Bytes("hold")) Sleep(300);
  };
  auto thread = Pipe::Command::CServerThread::Start(server);
  ASSERT_TRUE(thread);
  Pipe::Command::CClient client(name, kBuffer);
  ASSERT_TRUE(client.ConnectWithTimeout(5000));
  ASSERT_TRUE(client.Write("hold", 4));
  ASSERT_TRUE(WaitUntil([&] { return server.ReceivedMessages().size() == 1; }, 5000));
  ASSERT_TRUE(client.Write("one", 3));
  ASSERT_TRUE(client.Write("two", 3));
  ASSERT_TRUE(WaitUntil([&] { return server.ReceivedMessages().size() == 2; }, 5000));
  client.Close();
  EXPECT_TRUE(thread->Stop());
  const auto received = server.ReceivedMessages();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].message, Bytes("onetwo"));
}

TEST(ServerNameTest, ASecondServerInTheSameProcessFails) {
  const std::string name = UniquePipeName();
  CRecordingServer first(name, kBuffer);
  auto thread = Pipe::Command::CServerThread::Start(first);
  ASSERT_TRUE(thread);
  ASSERT_TRUE(WaitUntil([&] { return first.IsOpen(); }, 5000));
  CRecordingServer second(name, kBuffer);
  EXPECT_EQ(second.Run(), -1);
  EXPECT_TRUE(thread->Stop());
}

// Records what the server hands to CreateNamedPipe and creates the pipe as asked.
class CObservedServer : public CRecordingServer {
 public:
  using CRecordingServer::CRecordingServer;
  HANDLE CreatePipeInstance(const CreateParameters& parameters) override {
    ++creations;
    seen = parameters;
    attributesLength = parameters.attributes != nullptr ? parameters.attributes->nLength : 0;
    inheritable = parameters.attributes != nullptr && parameters.attributes->bInheritHandle;
    hasDescriptor = parameters.attributes != nullptr && parameters.attributes->lpSecurityDescriptor != nullptr;
    return CServer::CreatePipeInstance(parameters);
  }
  std::atomic<int> creations{0};
  CreateParameters seen{};
  DWORD attributesLength = 0;
  bool inheritable = true;
  bool hasDescriptor = false;
};

TEST(ServerCreateTest, PipeIsCreatedFirstInstanceLocalOnlyWithTheAccessList) {
  // Wine accepts but enforces neither flag, so what is handed to the system is checked.
  CObservedServer server(UniquePipeName(), 777);
  ASSERT_TRUE(server.Create());
  EXPECT_EQ(server.seen.openMode, static_cast<DWORD>(PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE));
  EXPECT_EQ(server.seen.pipeMode, static_cast<DWORD>(PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS));
  EXPECT_EQ(server.seen.maxInstances, 1u);
  EXPECT_EQ(server.seen.outBufferSize, 777u);
  EXPECT_EQ(server.seen.inBufferSize, 777u);
  EXPECT_EQ(server.seen.defaultTimeout, 60000u);
  EXPECT_EQ(server.attributesLength, sizeof(SECURITY_ATTRIBUTES));
  EXPECT_FALSE(server.inheritable);
  EXPECT_TRUE(server.hasDescriptor);
}

TEST(ServerCreateTest, OneInstanceServesEveryClient) {
  // Between clients the instance is disconnected and kept, never closed and made again: no
  // other process can take the name in between.
  const std::string name = UniquePipeName();
  CObservedServer server(name, 1024);
  auto thread = Pipe::Command::CServerThread::Start(server);
  ASSERT_TRUE(thread);
  for (int i = 0; i < 3; ++i) {
    Pipe::Command::CClient client(name, 1024);
    ASSERT_TRUE(client.ConnectWithTimeout(5000));
    std::vector<std::uint8_t> reply;
    ASSERT_EQ(client.Transact("hi", 2, reply), 1);
  }
  EXPECT_TRUE(thread->Stop());
  EXPECT_EQ(server.creations.load(), 1);
  EXPECT_EQ(server.ReceivedMessages().size(), 3u);
}

TEST(ServerCreateTest, DefaultSecurityKeepsTheSafeFlags) {
  const std::string name = UniquePipeName();
  CObservedServer server(std::u16string(name.begin(), name.end()), 1024);
  ASSERT_TRUE(server.CreateWithSecurity(nullptr));
  EXPECT_TRUE(server.seen.openMode & FILE_FLAG_FIRST_PIPE_INSTANCE);
  EXPECT_TRUE(server.seen.pipeMode & PIPE_REJECT_REMOTE_CLIENTS);
  EXPECT_EQ(server.seen.attributes, nullptr);
}

}  // namespace
}  // namespace PipeTest
