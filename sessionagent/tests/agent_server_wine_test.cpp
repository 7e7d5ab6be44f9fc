// The agent's command server on a real pipe: its access list, the LocalSystem check of the
// shipped policy, and the refusal of oversized messages.
#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>

#include <memory>
#include <vector>

#include "foundation/pipe/command_client.h"
#include "foundation/pipe/server_thread.h"
#include "productdata/protocol/name_manager.h"
#include "productdata/protocol/protocol_constants.h"
#include "sessionagent/cp_client.h"
#include "sessionagent/cp_ui_server.h"
#include "testing/pipepeer/streaming_server.h"

namespace {

using namespace Quorvel::CredentialProviderUICommand;
using Bytes = std::vector<std::uint8_t>;

struct Ace {
  ACCESS_MASK mask;
  bool system;
  bool self;
};

std::vector<std::uint8_t> OwnUserSid() {
  HANDLE token = nullptr;
  OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<std::uint8_t> buffer(size);
  GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
  CloseHandle(token);
  PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
  return std::vector<std::uint8_t>(static_cast<std::uint8_t*>(sid), static_cast<std::uint8_t*>(sid) + GetLengthSid(sid));
}

// Records the access list the server hands to CreateNamedPipe.
class CInspectedServer : public CCPUIServer {
 public:
  CInspectedServer() : CCPUIServer(std::make_unique<CProcessIdAttachPolicy>()) {}
  std::vector<Ace> aces;
  bool sawAttributes = false;
  DWORD openMode = 0;

 protected:
  HANDLE CreatePipeInstance(const CreateParameters& parameters) override {
    openMode = parameters.openMode;
    if (parameters.attributes != nullptr) {
      sawAttributes = true;
      BOOL present = FALSE, defaulted = FALSE;
      PACL acl = nullptr;
      GetSecurityDescriptorDacl(parameters.attributes->lpSecurityDescriptor, &present, &acl, &defaulted);
      const std::vector<std::uint8_t> self = OwnUserSid();
      ACL_SIZE_INFORMATION info{};
      if (present && acl != nullptr && GetAclInformation(acl, &info, sizeof(info), AclSizeInformation)) {
        for (DWORD i = 0; i < info.AceCount; ++i) {
          void* raw = nullptr;
          GetAce(acl, i, &raw);
          auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(raw);
          PSID sid = &ace->SidStart;
          aces.push_back({ace->Mask, IsWellKnownSid(sid, WinLocalSystemSid) != FALSE,
                          EqualSid(sid, const_cast<std::uint8_t*>(self.data())) != FALSE});
        }
      }
    }
    return CCPUIServer::CreatePipeInstance(parameters);
  }
};

TEST(AgentServerWine, ThePipeIsOpenOnlyToSystemAndTheAgentsUser) {
  CInspectedServer server;
  ASSERT_TRUE(server.Create());
  ASSERT_TRUE(server.sawAttributes);
  ASSERT_EQ(2u, server.aces.size());
  int system = 0, self = 0;
  for (const Ace& ace : server.aces) {
    EXPECT_EQ(static_cast<ACCESS_MASK>(GENERIC_READ | GENERIC_WRITE), ace.mask);
    system += ace.system;
    self += ace.self;
  }
  EXPECT_EQ(1, system);
  EXPECT_EQ(1, self);
  EXPECT_TRUE(server.openMode & FILE_FLAG_OVERLAPPED);
}

class AgentServerOnPipe : public ::testing::Test {
 protected:
  void Start(std::unique_ptr<IAttachPolicy> policy) {
    server = std::make_unique<CCPUIServer>(std::move(policy));
    thread = Pipe::Command::CServerThread::Start(*server);
    ASSERT_TRUE(thread);
    client.SetReplyTimeout(kReplyTimeoutMs);
    ASSERT_TRUE(client.ConnectWithTimeout(kConnectTimeoutMs));
  }
  void TearDown() override {
    client.Close();
    if (thread) thread->Stop();
  }
  Bytes Exchange(const Bytes& request) {
    Bytes reply;
    EXPECT_EQ(1, client.Transact(request.data(), static_cast<std::uint32_t>(request.size()), reply));
    return reply;
  }

  std::unique_ptr<CCPUIServer> server;
  std::unique_ptr<Pipe::Command::CServerThread> thread;
  Pipe::Command::CClient client{CNameManager::GetCPUIServerName(GetCurrentProcessId()), kPipeBufferSize};
};

TEST_F(AgentServerOnPipe, AnOversizedMessageGetsOneReplyAndTheConnectionStays) {
  Start(std::make_unique<CProcessIdAttachPolicy>());
  Bytes huge(70000, 0);
  huge[0] = 4;
  EXPECT_EQ((Bytes{1, 0, 0, 0}), Exchange(huge));
  EXPECT_EQ((Bytes{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}), Exchange({1, 0, 0, 0}));
}

TEST_F(AgentServerOnPipe, TheShippedPolicyRefusesAProviderThatIsNotLocalSystem) {
  Start(nullptr);
  // The sender is the process it names, but it does not run as S-1-5-18.
  const std::uint32_t self = GetCurrentProcessId();
  const Bytes attach = {2, 0, 0, 0, static_cast<std::uint8_t>(self), static_cast<std::uint8_t>(self >> 8),
                        static_cast<std::uint8_t>(self >> 16), static_cast<std::uint8_t>(self >> 24)};
  ASSERT_FALSE(IsWellKnownSid(OwnUserSid().data(), WinLocalSystemSid));
  const DWORD start = GetTickCount();
  EXPECT_EQ((Bytes{1, 0, 0, 0}), Exchange(attach));
  // Refused before any call-back: with no provider pipe a call-back would take a second.
  EXPECT_LT(GetTickCount() - start, 500u);
  EXPECT_EQ(0, server->GetProviderId());
}

TEST(AgentClientWine, AProviderPipeThatStreamsItsReplyIsCutOffAtTheCapAndHungUpOn) {
  // The pipe is this process's own, so the client takes it for the provider it names.
  const std::int32_t self = static_cast<std::int32_t>(GetCurrentProcessId());
  PipeTest::CStreamingServer stream(CNameManager::GetCPServerName(self));
  ASSERT_TRUE(stream.IsListening());
  CCPClient client(self);
  ASSERT_TRUE(client.ConnectWithTimeout(kConnectTimeoutMs));
  Bytes reply;
  const DWORD start = GetTickCount();
  EXPECT_FALSE(client.Exchange({1, 0, 0, 0}, reply));
  EXPECT_LT(GetTickCount() - start, 5000u);
  EXPECT_FALSE(client.IsOpen()) << "a reply over the cap ends the connection";
  client.Close();
  EXPECT_LT(stream.WaitForEnd(), std::size_t{1} << 20) << "the client read on past the cap";
}

}  // namespace
