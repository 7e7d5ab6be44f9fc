// Exchanges between this process and a second one (testing/pipepeer).
#include "foundation/pipe/command_client.h"
#include "foundation/pipe/server_thread.h"
#include "peer_process.h"
#include "recording_server.h"
#include "testing/pipepeer/pattern.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace PipeTest {
namespace {

constexpr std::uint32_t kBuffer = 1024;
constexpr std::size_t kLongMessage = 10000;

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

struct NameKind {
  const char* label;
  bool wide;
};

class PeerServerTest : public ::testing::TestWithParam<NameKind> {};

TEST_P(PeerServerTest, LongRequestAndReplyCrossWholeAndPeersKnowEachOther) {
  const std::string name = UniquePipeName();
  CReadyEvent ready;
  CPeerProcess peer("server " + name + " 1024 " + ready.Name() + (GetParam().wide ? " wide" : ""));
  ASSERT_TRUE(peer.Started());
  ASSERT_TRUE(ready.Wait(10000)) << "the peer never created its pipe";

  Pipe::Command::CClient client = GetParam().wide ? Pipe::Command::CClient(Widen(name), kBuffer)
                                                  : Pipe::Command::CClient(name, kBuffer);
  ASSERT_TRUE(client.ConnectWithTimeout(5000));
  EXPECT_EQ(client.GetServerProcessId(), peer.ProcessId());

  const std::vector<std::uint8_t> request = Pattern(kLongMessage, 3);
  std::vector<std::uint8_t> reply;
  ASSERT_EQ(client.Transact(request.data(), static_cast<std::uint32_t>(request.size()), reply), 1);
  ASSERT_EQ(reply.size(), 4 + request.size()) << "the reply lost or gained bytes";
  std::uint32_t seenClient = 0;
  std::memcpy(&seenClient, reply.data(), 4);
  EXPECT_EQ(seenClient, GetCurrentProcessId()) << "the server handed the wrong client id to OnReceive";
  EXPECT_TRUE(std::equal(request.begin(), request.end(), reply.begin() + 4)) << "chunks out of order or damaged";

  const std::vector<std::uint8_t> quit = Bytes("quit");
  ASSERT_EQ(client.Transact(quit.data(), 4, reply), 1);
  EXPECT_EQ(reply, Bytes("bye"));
  client.Close();
  EXPECT_EQ(peer.WaitForExit(10000), 0) << "the peer's Run did not answer 0 after its stop";
}

INSTANTIATE_TEST_SUITE_P(Names, PeerServerTest,
                         ::testing::Values(NameKind{"Multibyte", false}, NameKind{"Utf16", true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(PeerClientTest, LongRequestsFromAnotherProcessReachOnReceiveWhole) {
  const std::string name = UniquePipeName();
  CRecordingServer server(name, kBuffer);
  auto thread = Pipe::Command::CServerThread::Start(server);
  ASSERT_TRUE(thread);

  CPeerProcess peer("client " + name + " 1024 10000 2");
  ASSERT_TRUE(peer.Started());
  EXPECT_EQ(peer.WaitForExit(20000), 0) << "the peer saw a wrong reply (exit code names the step)";
  EXPECT_TRUE(thread->Stop());

  const auto received = server.ReceivedMessages();
  ASSERT_EQ(received.size(), 2u);
  for (unsigned i = 0; i < received.size(); ++i) {
    EXPECT_EQ(received[i].message, Pattern(kLongMessage, i + 1)) << "message " << i;
    EXPECT_EQ(received[i].clientProcessId, peer.ProcessId()) << "message " << i;
  }
}

TEST(PeerClientTest, ClientsAreServedOneAfterAnother) {
  const std::string name = UniquePipeName();
  CRecordingServer server(name, kBuffer);
  auto thread = Pipe::Command::CServerThread::Start(server);
  ASSERT_TRUE(thread);

  constexpr int kPeers = 3;
  constexpr int kMessages = 3;
  std::vector<std::unique_ptr<CPeerProcess>> peers;
  for (int i = 0; i < kPeers; ++i) {
    peers.push_back(std::make_unique<CPeerProcess>("client " + name + " 1024 3000 " + std::to_string(kMessages)));
    ASSERT_TRUE(peers.back()->Started());
  }
  for (auto& peer : peers) EXPECT_EQ(peer->WaitForExit(30000), 0);
  EXPECT_TRUE(thread->Stop());

  // Each connection is served to its end before the next one: a client's messages form one run.
  const auto received = server.ReceivedMessages();
  ASSERT_EQ(received.size(), static_cast<std::size_t>(kPeers * kMessages));
  std::set<std::uint32_t> finished;
  for (std::size_t i = 0; i < received.size(); ++i) {
    const std::uint32_t id = received[i].clientProcessId;
    EXPECT_EQ(finished.count(id), 0u) << "client " << id << " came back after another client was served";
    if (i + 1 == received.size() || received[i + 1].clientProcessId != id) finished.insert(id);
  }
  std::set<std::uint32_t> expected;
  for (auto& peer : peers) expected.insert(peer->ProcessId());
  EXPECT_EQ(finished, expected);
}

TEST(PeerServerNameTest, ASecondServerOnATakenNameFails) {
  const std::string name = UniquePipeName();
  CReadyEvent ready;
  CPeerProcess peer("server " + name + " 1024 " + ready.Name());
  ASSERT_TRUE(peer.Started());
  ASSERT_TRUE(ready.Wait(10000));

  CRecordingServer second(name, kBuffer);
  EXPECT_EQ(second.Run(), -1);

  // The first server was not disturbed.
  Pipe::Command::CClient client(name, kBuffer);
  ASSERT_TRUE(client.ConnectWithTimeout(5000));
  std::vector<std::uint8_t> reply;
  const std::vector<std::uint8_t> quit = Bytes("quit");
  ASSERT_EQ(client.Transact(quit.data(), 4, reply), 1);
  EXPECT_EQ(reply, Bytes("bye"));
  client.Close();
  EXPECT_EQ(peer.WaitForExit(10000), 0);
}

}  // namespace
}  // namespace PipeTest
