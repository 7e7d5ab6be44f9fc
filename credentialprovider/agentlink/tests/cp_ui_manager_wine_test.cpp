// The session-agent link against stand-in agents (TarnixUI.exe beside this program), each in a
// process of its own. The link asks the agents in the order in which the system lists their
// processes; the tests list the system's processes in the order in which their agents were
// started, so that each case knows which agent comes first.
#include "credentialprovider/agentlink/cp_ui_manager_impl.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "productdata/protocol/name_manager.h"
#include "testing/agentstub/ordered_process_source.h"
#include "testing/agentstub/stand_in_agent.h"

namespace {

using namespace Quorvel::CredentialProviderUICommand;
using CredentialProvider::CCPUIManagerImpl;
using Testing::CStandInAgent;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

class CRecordingListener : public ICPServerEventListener {
 public:
  CRecordingListener() : m_event(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}
  ~CRecordingListener() override { CloseHandle(m_event); }
  void OnInputPassword(const CInputPasswordValue& value) override {
    {
      std::lock_guard guard(m_lock);
      m_accounts.push_back(value.GetAccount());
      const auto text = value.GetPasswordText();
      m_passwords.emplace_back(text.data(), text.size());
    }
    SetEvent(m_event);
  }
  void OnInputPasswordCanceled() override {
    {
      std::lock_guard guard(m_lock);
      ++m_cancels;
    }
    SetEvent(m_event);
  }
  bool WaitForEvent(DWORD milliseconds = 5000) { return WaitForSingleObject(m_event, milliseconds) == WAIT_OBJECT_0; }
  std::vector<std::u16string> Passwords() {
    std::lock_guard guard(m_lock);
    return m_passwords;
  }

 private:
  HANDLE m_event;
  std::mutex m_lock;
  std::vector<std::string> m_accounts;
  std::vector<std::u16string> m_passwords;
  int m_cancels = 0;
};

CInputPasswordParam Request() {
  CInputPasswordParam request;
  request.SetMode(kDialogKeyAndPassword);
  request.AddUser({"taro", "\x91\xbe\x98\x59", 7});  // 太郎
  return request;
}

// Whether the provider's pipe can be opened, and the error when not.
DWORD OpenProviderPipe() {
  const std::string name = CNameManager::GetCPServerName(static_cast<std::int32_t>(GetCurrentProcessId()));
  HANDLE pipe = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (pipe == INVALID_HANDLE_VALUE) return GetLastError();
  CloseHandle(pipe);
  return ERROR_SUCCESS;
}

struct CLinkScene {
  std::vector<std::unique_ptr<CStandInAgent>> agents;
  CRecordingListener listener;
  CCPUIManagerImpl* link = new CCPUIManagerImpl([this] {
    std::vector<std::uint32_t> order;
    for (const auto& agent : agents) order.push_back(agent->Id());
    return std::make_unique<Testing::COrderedProcessSource>(order);
  });
  ~CLinkScene() { link->Release(); }
  CStandInAgent& Agent(std::size_t i) { return *agents.at(i); }
};

struct LinkCase {
  const char* name;
  std::vector<const char*> agents;
  std::function<void(CLinkScene&)> run;
};

const LinkCase kLinkCases[] = {
    {"NoAgentStartsNoServer", {},
     [](CLinkScene& s) {
       EXPECT_EQ(0, s.link->Start(&s.listener));
       EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), OpenProviderPipe());
       EXPECT_EQ(0, s.link->SendInputPasswordParam(Request()));
     }},
    {"RequestsReachOnlyTheServingAgent", {"serve", "silent"},
     [](CLinkScene& s) {
       ASSERT_EQ(1, s.link->Start(&s.listener));
       ASSERT_EQ(1, s.link->SendInputPasswordParam(Request()));
       ASSERT_TRUE(s.listener.WaitForEvent());
       EXPECT_EQ(std::vector<std::u16string>{u"pw-taro"}, s.listener.Passwords());
       EXPECT_TRUE(s.Agent(0).LogHas("show 2 1"));
       EXPECT_EQ("swallowed 4\n", s.Agent(1).Log()) << "the silent agent saw its version request and nothing more";
     }},
    {"StopAfterAFailedStartDoesNothing", {"nopipe"},
     [](CLinkScene& s) {
       EXPECT_EQ(0, s.link->Start(&s.listener));
       const auto start = Clock::now();
       s.link->Stop();
       s.link->Stop();
       EXPECT_LT(SecondsSince(start), 0.5);
       EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), OpenProviderPipe());
       EXPECT_EQ("", s.Agent(0).Log());
     }},
    {"StartingTwiceAttachesTheAgentsAgain", {"serve", "hold"},
     [](CLinkScene& s) {
       ASSERT_EQ(1, s.link->Start(&s.listener));
       ASSERT_EQ(1, s.link->Start(&s.listener));
       for (std::size_t i = 0; i < 2; ++i) {
         EXPECT_EQ(2, s.Agent(i).LogCount("attach")) << i;
         EXPECT_EQ(1, s.Agent(i).LogCount("detach")) << i;
       }
       ASSERT_EQ(1, s.link->SendInputPasswordParam(Request()));
       ASSERT_TRUE(s.listener.WaitForEvent()) << "the answer reaches the new server";
       EXPECT_EQ(std::vector<std::u16string>{u"pw-taro"}, s.listener.Passwords());
       EXPECT_TRUE(s.Agent(1).LogHas("show 2 1"));
       s.link->Cancel();
       EXPECT_TRUE(s.Agent(1).LogHas("cancel"));
       s.link->Stop();
       EXPECT_EQ(2, s.Agent(1).LogCount("detach"));
       EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), OpenProviderPipe());
     }},
    {"AgentsThatNeverReplyCostEachOperationItsTimeAtMost", {"stall-on-cancel", "stall-on-cancel"},
     [](CLinkScene& s) {
       ASSERT_EQ(1, s.link->Start(&s.listener));
       ASSERT_EQ(1, s.link->SendInputPasswordParam(Request()));
       auto start = Clock::now();
       s.link->Cancel();
       EXPECT_LT(SecondsSince(start), 3.5);
       EXPECT_TRUE(s.Agent(0).LogHas("stall 5"));
       EXPECT_EQ(0, s.Agent(1).LogCount("stall 5")) << "the time was up before the second agent's turn";
       start = Clock::now();
       s.link->Stop();
       EXPECT_LT(SecondsSince(start), 3.5);
       EXPECT_TRUE(s.Agent(1).LogHas("stall 3"));
     }},
    {"SilentAgentsCostTheSearchItsTimeAtMost", {"silent", "silent"},
     [](CLinkScene& s) {
       const auto start = Clock::now();
       EXPECT_EQ(0, s.link->Start(&s.listener));
       EXPECT_LT(SecondsSince(start), 2.5);
       EXPECT_EQ(0, s.Agent(1).LogCount("swallowed 4")) << "the search was over before the second agent's turn";
     }},
};

class AgentLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(AgentLink, Case) {
  CLinkScene scene;
  for (const char* mode : GetParam().agents) {
    scene.agents.push_back(std::make_unique<CStandInAgent>(mode));
    ASSERT_TRUE(scene.agents.back()->Ready()) << mode;
  }
  GetParam().run(scene);
}

INSTANTIATE_TEST_SUITE_P(Cases, AgentLink, ::testing::ValuesIn(kLinkCases),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

}  // namespace
