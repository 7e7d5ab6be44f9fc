#include "sessionagent/pipe_agent_server.h"

#include <windows.h>

#include "foundation/pipe/server_thread.h"
#include "framework/handle.h"
#include "sessionagent/cp_ui_server.h"

namespace CredentialProviderUI {
namespace {

using namespace Quorvel::CredentialProviderUICommand;

// The longest the start waits for the server thread to create the pipe or to end.
constexpr DWORD kPipeWaitMs = 10000;

// Says when the pipe instance exists. The event is the server's own: the server creates the
// instance again after a client it could not disconnect, and signals again.
class CSignallingServer : public CCPUIServer {
 public:
  explicit CSignallingServer(std::unique_ptr<IAttachPolicy> policy)
      : CCPUIServer(std::move(policy)), m_created(::CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
  bool Create() override {
    const bool created = CCPUIServer::Create();
    if (created) ::SetEvent(m_created.Get());
    return created;
  }
  HANDLE CreatedEvent() const noexcept { return m_created.Get(); }

 private:
  Framework::CHandle m_created;
};

class CPipeAgentServer : public IAgentServer {
 public:
  CPipeAgentServer(std::unique_ptr<CSignallingServer> server, std::unique_ptr<Pipe::Command::CServerThread> thread)
      : m_server(std::move(server)), m_thread(std::move(thread)) {}
  ~CPipeAgentServer() override {
    m_thread->Stop();
    m_thread.reset();
    m_server.reset();
  }
  bool SendInputPassword(const CInputPasswordValueW& value) override { return m_server->SendInputPassword(value); }
  bool SendCancel() override { return m_server->SendCancel(); }

 private:
  std::unique_ptr<CSignallingServer> m_server;
  std::unique_ptr<Pipe::Command::CServerThread> m_thread;
};

}  // namespace

std::unique_ptr<IAgentServer> CPipeAgentServerStarter::Start(ICPUIServerEventListener* listener) {
  auto server = std::make_unique<CSignallingServer>(m_policy ? m_policy() : nullptr);
  if (server->CreatedEvent() == nullptr) return nullptr;
  if (listener != nullptr) server->AddListener(listener);
  std::unique_ptr<Pipe::Command::CServerThread> thread = Pipe::Command::CServerThread::Start(*server);
  if (!thread) return nullptr;
  const HANDLE waits[2] = {server->CreatedEvent(), thread->ThreadHandle()};
  if (::WaitForMultipleObjects(2, waits, FALSE, kPipeWaitMs) != WAIT_OBJECT_0) {
    thread->Stop();
    return nullptr;
  }
  return std::make_unique<CPipeAgentServer>(std::move(server), std::move(thread));
}

}  // namespace CredentialProviderUI
