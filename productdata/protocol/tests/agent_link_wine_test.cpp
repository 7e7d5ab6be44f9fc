// The provider's side of the protocol against stand-in agents (TarnixUI.exe beside this
// program) in processes of their own.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "foundation/pipe/command_client.h"
#include "foundation/pipe/server_thread.h"
#include "productdata/protocol/cp_server.h"
#include "productdata/protocol/cp_ui_client.h"
#include "productdata/protocol/cp_ui_server_enumerator.h"
#include "productdata/protocol/name_manager.h"
#include "productdata/protocol/protocol_constants.h"
#include "testing/pipepeer/streaming_server.h"
#include "testing/agentstub/stand_in_agent.h"

namespace {

using namespace Quorvel::CredentialProviderUICommand;
using Clock = std::chrono::steady_clock;

using Testing::CStandInAgent;
using Testing::TempFolder;

class CListener : public ICPServerEventListener {
 public:
  CListener() : m_event(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}
  ~CListener() override { CloseHandle(m_event); }
  void OnInputPassword(const CInputPasswordValue& value) override {
    {
      std::lock_guard guard(m_lock);
      values.push_back(value);
    }
    SetEvent(m_event);
  }
  void OnInputPasswordCanceled() override {
    ++canceled;
    SetEvent(m_event);
  }
  bool WaitForEvent(int milliseconds = 5000) { return WaitForSingleObject(m_event, milliseconds) == WAIT_OBJECT_0; }

  std::mutex m_lock;
  std::vector<CInputPasswordValue> values;
  std::atomic<int> canceled{0};

 private:
  HANDLE m_event;
};

std::string Beside() { return Testing::AgentBesideProgram(); }

std::string Elsewhere() {
  const std::string folder = TempFolder() + "protocol-wine-elsewhere-" + std::to_string(GetCurrentProcessId()) + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string copy = folder + "TarnixUI.exe";
  CopyFileA(Beside().c_str(), copy.c_str(), FALSE);
  return copy;
}

std::string Upper(std::string s) {
  CharUpperBuffA(s.data(), static_cast<DWORD>(s.size()));
  return s;
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(AgentLinkWine, EnumerationListsOnlyAnsweringAgentsBesideTheModule) {
  CStandInAgent beside("serve", Beside());
  CStandInAgent elsewhere("serve", Elsewhere());
  CStandInAgent silent("silent", Beside());
  CStandInAgent noPipe("nopipe", Beside());
  CStandInAgent busy("serve", Beside());
  ASSERT_TRUE(beside.Ready() && elsewhere.Ready() && silent.Ready() && noPipe.Ready() && busy.Ready());
  // Someone else holds the busy agent's single pipe instance.
  Pipe::Command::CClient holder(CNameManager::GetCPUIServerName(busy.Id()), kPipeBufferSize);
  ASSERT_TRUE(holder.ConnectWithTimeout(kConnectTimeoutMs));

  // The expected path in other letters still finds the agent.
  CCPUIServerEnumerator upperCase(Upper(Beside()));
  std::vector<CAgentEndpoint> agents;
  const auto start = Clock::now();
  ASSERT_TRUE(upperCase.Enumerate(agents));
  const double seconds = SecondsSince(start);
  ASSERT_EQ(1u, agents.size());
  EXPECT_EQ(beside.Id(), agents[0].processId);
  EXPECT_EQ(CNameManager::GetCPUIServerName(beside.Id()), agents[0].pipeName);
  // The silent agent costs the reply time-out, the busy one and the one without a pipe the
  // connect time-out each.
  EXPECT_GT(seconds, 6.5);
  EXPECT_LT(seconds, 12.0);
  EXPECT_TRUE(silent.LogHas("swallowed 4")) << "it was asked for the version and never answered";

  silent.Stop();
  noPipe.Stop();
  busy.Stop();
  CCPUIServerEnumerator byModule(GetModuleHandleA(nullptr));
  EXPECT_EQ(Beside(), byModule.GetAgentPath());
  std::vector<std::string> names;
  const auto again = Clock::now();
  ASSERT_TRUE(byModule.Enumerate(names));
  EXPECT_LT(SecondsSince(again), 2.0);
  EXPECT_EQ(std::vector<std::string>{CNameManager::GetCPUIServerName(beside.Id())}, names);
}

TEST(AgentLinkWine, AReplyThatComesTooLateIsNotTakenForTheNextRequest) {
  CStandInAgent late("late", Beside());
  ASSERT_TRUE(late.Ready());
  CCPUIClient client(late.Id());
  ASSERT_TRUE(client.ConnectToAgent());
  const auto start = Clock::now();
  EXPECT_FALSE(client.CancelInputPassword()) << "no reply within the reply time-out";
  EXPECT_LT(SecondsSince(start), 6.5);
  // The cancel's reply reaches the pipe now, after the provider gave up on it.
  Sleep(static_cast<DWORD>((8.0 - SecondsSince(start)) * 1000));
  EXPECT_FALSE(client.Detach()) << "the cancel's late success must not answer the Detach";
  EXPECT_FALSE(client.IsOpen());
}

TEST(AgentLinkWine, AnAgentThatStreamsItsReplyIsCutOffAtTheCapAndHungUpOn) {
  // The pipe is this process's own, so the client takes it for the agent it expects.
  PipeTest::CStreamingServer stream(CNameManager::GetCPUIServerName(GetCurrentProcessId()));
  ASSERT_TRUE(stream.IsListening());
  CCPUIClient client(GetCurrentProcessId());
  ASSERT_TRUE(client.ConnectToAgent());
  std::array<std::uint8_t, 16> tag{};
  const auto start = Clock::now();
  EXPECT_FALSE(client.GetVersion(tag));
  EXPECT_LT(SecondsSince(start), 5.0);
  EXPECT_FALSE(client.IsOpen()) << "a reply over the cap ends the connection";
  client.Close();
  EXPECT_LT(stream.WaitForEnd(), std::size_t{1} << 20) << "the client read on past the cap";
}

TEST(AgentLinkWine, ADeadlineEndsTheEnumerationAndCutsEveryWait) {
  CStandInAgent first("silent", Beside());
  CStandInAgent second("silent", Beside());
  ASSERT_TRUE(first.Ready() && second.Ready());
  CCPUIServerEnumerator enumerator(GetModuleHandleA(nullptr));
  enumerator.SetDeadline(CDeadline::After(std::chrono::milliseconds(1500)));
  std::vector<CAgentEndpoint> agents;
  const auto start = Clock::now();
  EXPECT_FALSE(enumerator.Enumerate(agents));
  // Without the deadline each silent agent costs the whole reply time-out.
  EXPECT_GT(SecondsSince(start), 1.4);
  EXPECT_LT(SecondsSince(start), 2.5);
  const bool firstAsked = first.LogHas("swallowed 4", 500);
  const bool secondAsked = second.LogHas("swallowed 4", 500);
  EXPECT_NE(firstAsked, secondAsked) << "once the time is up the other agent is not asked";

  CStandInAgent late("late", Beside());
  ASSERT_TRUE(late.Ready());
  CCPUIClient client(late.Id());
  client.SetDeadline(CDeadline::After(std::chrono::milliseconds(1000)));
  ASSERT_TRUE(client.ConnectToAgent());
  const auto exchange = Clock::now();
  EXPECT_FALSE(client.CancelInputPassword());
  EXPECT_LT(SecondsSince(exchange), 1.5);
  CCPUIClient afterwards(late.Id());
  afterwards.SetDeadline(CDeadline::After(std::chrono::milliseconds(0)));
  EXPECT_FALSE(afterwards.ConnectToAgent()) << "no connection is tried once the deadline has passed";
}

class AgentLinkSession : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(agent.Ready());
    server.AddListener(&listener);
    server.SetEnumeratedAgents({agent.Id()});
    thread = Pipe::Command::CServerThread::Start(server);
    ASSERT_TRUE(thread);
  }
  void TearDown() override {
    if (thread) thread->Stop();
  }

  // What the link does: the id goes into the attaching set before Attach goes out.
  bool AttachAgent(CCPUIClient& client) {
    if (!client.ConnectToAgent()) return false;
    std::array<std::uint8_t, 16> tag{};
    if (!client.GetVersion(tag) || tag != kVersionTag) return false;
    server.BeginAttach(agent.Id());
    const bool attached = client.Attach(static_cast<std::int32_t>(GetCurrentProcessId()));
    server.EndAttach(agent.Id(), attached);
    return attached;
  }

  static CInputPasswordParam Request(std::int32_t mode) {
    CInputPasswordParam request;
    request.SetMode(mode);
    request.AddUser({"taro", "\x8E\x52\x93\x63", 7});
    request.AddUser({"hanako", "", -1});
    return request;
  }

  CStandInAgent agent{"serve"};
  CCPServer server{static_cast<std::int32_t>(GetCurrentProcessId())};
  CListener listener;
  std::unique_ptr<Pipe::Command::CServerThread> thread;
};

TEST_F(AgentLinkSession, AttachShowAnswerCancelAndDetach) {
  CCPUIClient client(agent.Id());
  ASSERT_TRUE(AttachAgent(client));

  const CInputPasswordParam request = Request(kDialogKeyAndPassword);
  server.SetRequest(request);
  ASSERT_TRUE(client.ShowInputPassword(request));
  EXPECT_TRUE(agent.LogHas("show 2 2"));
  ASSERT_TRUE(listener.WaitForEvent());
  EXPECT_TRUE(agent.LogHas("sent-answer ok"));
  Sleep(300);
  {
    std::lock_guard guard(listener.m_lock);
    ASSERT_EQ(1u, listener.values.size()) << "exactly once";
    EXPECT_EQ(2, listener.values[0].GetMode());
    EXPECT_EQ("taro", listener.values[0].GetAccount());
    EXPECT_EQ(7, listener.values[0].GetUserValue());
    const auto password = listener.values[0].GetPasswordText();
    EXPECT_EQ(u"pw-taro", std::u16string(password.data(), password.size()));
  }

  // Cancel towards the agent.
  ASSERT_TRUE(client.CancelInputPassword());
  EXPECT_TRUE(agent.LogHas("cancel"));

  // Cancel from the agent: this stand-in cancels its dialog for mode 3.
  const CInputPasswordParam firstSignIn = Request(kDialogFirstSignIn);
  server.SetRequest(firstSignIn);
  ASSERT_TRUE(client.ShowInputPassword(firstSignIn));
  ASSERT_TRUE(listener.WaitForEvent());
  EXPECT_EQ(1, listener.canceled.load());
  EXPECT_TRUE(agent.LogHas("sent-cancel ok"));

  // After Detach the agent's answers have nowhere to go.
  ASSERT_TRUE(client.Detach());
  server.SetRequest(request);
  ASSERT_TRUE(client.ShowInputPassword(request));
  EXPECT_TRUE(agent.LogHas("sent-answer failed"));
  std::lock_guard guard(listener.m_lock);
  EXPECT_EQ(1u, listener.values.size());
}

TEST_F(AgentLinkSession, UnknownClientsAreHungUpOn) {
  // This process is neither being attached nor attached.
  Pipe::Command::CClient stranger(CNameManager::GetCPServerName(static_cast<std::int32_t>(GetCurrentProcessId())),
                                  kPipeBufferSize);
  stranger.SetReplyTimeout(kReplyTimeoutMs);
  ASSERT_TRUE(stranger.ConnectWithTimeout(kConnectTimeoutMs));
  const std::uint8_t request[4] = {1, 0, 0, 0};
  std::vector<std::uint8_t> reply;
  EXPECT_EQ(0, stranger.Transact(request, 4, reply));
  stranger.Close();
  // The single instance is free again for a real agent.
  CCPUIClient client(agent.Id());
  EXPECT_TRUE(AttachAgent(client));
}

TEST_F(AgentLinkSession, AttachIsRefusedForAnotherProcessOrAnAbsentProvider) {
  CCPUIClient client(agent.Id());
  ASSERT_TRUE(client.ConnectToAgent());
  server.BeginAttach(agent.Id());
  EXPECT_FALSE(client.Attach(static_cast<std::int32_t>(GetCurrentProcessId()) + 4)) << "the sender must be the provider it names";
  EXPECT_FALSE(agent.LogHas("sent-", 100));

  // Stop the provider's server: the agent's call-back finds no pipe and gives up after a second.
  thread->Stop();
  thread.reset();
  const auto start = Clock::now();
  EXPECT_FALSE(client.Attach(static_cast<std::int32_t>(GetCurrentProcessId())));
  EXPECT_GT(SecondsSince(start), 0.9);
  EXPECT_LT(SecondsSince(start), 5.0);
}

TEST_F(AgentLinkSession, TheClientTalksOnlyToTheEnumeratedProcess) {
  CCPUIClient impostor(CNameManager::GetCPUIServerName(agent.Id()), agent.Id() + 4);
  EXPECT_FALSE(impostor.ConnectToAgent());
  EXPECT_FALSE(impostor.IsOpen());
}

}  // namespace
