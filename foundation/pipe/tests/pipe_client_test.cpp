// The command client's connection time-out, reply time-out and the way it opens the pipe.
#include "foundation/pipe/command_client.h"
#include "foundation/pipe/server_thread.h"
#include "peer_process.h"
#include "recording_server.h"
#include "testing/pipepeer/streaming_server.h"

#include <gtest/gtest.h>

#include <atomic>

namespace PipeTest {
namespace {

// The lower bound sits 10 ms under the time-out because GetTickCount advances in coarse steps; the
// upper one leaves room for the last sleep and a busy machine.
TEST(ClientConnectTest, ConnectWithTimeoutAgainstNoServerFailsAfterAboutTheTimeout) {
  Pipe::Command::CClient client(UniquePipeName(), 1024);
  const DWORD start = GetTickCount();
  EXPECT_FALSE(client.ConnectWithTimeout(1000));
  const DWORD elapsed = GetTickCount() - start;
  EXPECT_GE(elapsed, 990u);
  EXPECT_LE(elapsed, 1500u);
  EXPECT_FALSE(client.IsOpen());
}

TEST(ClientConnectTest, UnconnectedClientFailsEveryExchange) {
  Pipe::Command::CClient client(UniquePipeName(), 1024);
  // Starts filled, so that the empty check below shows `Read` clearing the buffer even when the
  // pipe is not open.
  std::vector<std::uint8_t> reply{1, 2, 3};
  EXPECT_EQ(client.Transact("x", 1, reply), 0);
  EXPECT_FALSE(client.Read(reply));
  EXPECT_TRUE(reply.empty());
  EXPECT_EQ(client.GetServerProcessId(), 0u);
}

TEST(ClientReplyTest, AReplyTimeoutEndsAWaitForASilentServer) {
  const std::string name = UniquePipeName();
  CRecordingServer server(name, 1024);
  // Atomic because the server thread reads it in the callback while the test thread changes it.
  std::atomic<bool> silent{true};
  server.onReceive = [&silent](CRecordingServer& self, const std::vector<std::uint8_t>& message) {
    if (!silent) self.Write(message.data(), static_cast<std::uint32_t>(message.size()));
  };
  auto thread = Pipe::Command::CServerThread::Start(server);
  ASSERT_TRUE(thread);

  Pipe::Command::CClient client(name, 1024);
  ASSERT_TRUE(client.ConnectWithTimeout(5000));
  // The server runs on a thread of this same process, so its process id is the test's own.
  EXPECT_EQ(client.GetServerProcessId(), GetCurrentProcessId());
  client.SetReplyTimeout(300);
  std::vector<std::uint8_t> reply;
  const DWORD start = GetTickCount();
  EXPECT_EQ(client.Transact("ping", 4, reply), 0);
  const DWORD elapsed = GetTickCount() - start;
  // The write completes and the read then uses up what is left of the 300 ms, so the whole
  // exchange, not each half, takes about that long.
  EXPECT_GE(elapsed, 290u);
  EXPECT_LT(elapsed, 3000u);
  EXPECT_TRUE(reply.empty());

  // The cancelled read is over: the connection still carries a later exchange's bytes.
  silent = false;
  client.SetReplyTimeout(5000);
  // "ping" was never answered, so no late reply is waiting in the pipe that could be taken for the
  // answer to "pong".
  ASSERT_EQ(client.Transact("pong", 4, reply), 1);
  EXPECT_EQ(reply, Bytes("pong"));
  client.Close();
  EXPECT_TRUE(thread->Stop());
}

// The peer keeps sending, so waiting for the end of the message would not finish; only the limit
// can end the read before the 5000 ms deadline. With 1024-byte pieces, the read fails on the first
// piece that takes the total past 65536 bytes.
TEST(ClientReplyTest, AReplyOverTheLimitFailsAtTheLimitWithinTheDeadline) {
  const std::string name = UniquePipeName();
  CStreamingServer server(name);
  ASSERT_TRUE(server.IsListening());

  Pipe::Command::CClient client(name, 1024);
  ASSERT_TRUE(client.ConnectWithTimeout(5000));
  client.SetReplyTimeout(5000);
  client.SetReplyLimit(64 * 1024);
  std::vector<std::uint8_t> reply;
  const DWORD start = GetTickCount();
  EXPECT_EQ(client.Transact("ping", 4, reply), 0);
  EXPECT_LT(GetTickCount() - start, 5000u);
  // Allows one piece beyond the limit, the most the buffer may hold while reading.
  EXPECT_LE(reply.size(), 64u * 1024 + 1024) << "the client kept reading past its limit";
  client.Close();
  // The bound of 1048576 is sixteen times the limit, which leaves room for data sent but not yet
  // read.
  EXPECT_LT(server.WaitForEnd(), std::size_t{1} << 20) << "the client read on after the limit";
}

// Records what the client hands to CreateFile and opens the pipe as asked.
class CObservedClient : public Pipe::Command::CClient {
 public:
  using CClient::CClient;
  // Stores the parameters before opening, so they can be checked even when the open fails.
  HANDLE OpenPipe(const OpenParameters& parameters) override {
    seen = parameters;
    return CClient::OpenPipe(parameters);
  }
  OpenParameters seen{};
};

TEST(ClientConnectTest, ClientLetsTheServerOnlyIdentifyIt) {
  CObservedClient client(UniquePipeName(), 1024);
  // No server owns this fresh name, so the connection fails; the test needs only the recorded
  // parameters.
  EXPECT_FALSE(client.Connect());
  EXPECT_EQ(client.seen.desiredAccess, static_cast<DWORD>(GENERIC_READ | GENERIC_WRITE));
  EXPECT_EQ(client.seen.shareMode, 0u);
  EXPECT_EQ(client.seen.creationDisposition, static_cast<DWORD>(OPEN_EXISTING));
  EXPECT_EQ(client.seen.flagsAndAttributes,
            static_cast<DWORD>(FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION));
}

}  // namespace
}  // namespace PipeTest
