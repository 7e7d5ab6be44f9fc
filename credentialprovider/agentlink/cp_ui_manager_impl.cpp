#include "credentialprovider/agentlink/cp_ui_manager_impl.h"

#include <windows.h>

#include <set>

#include "framework/module.h"

namespace CredentialProvider {

using namespace Quorvel::CredentialProviderUICommand;

CCPUIManagerImpl::~CCPUIManagerImpl() { Stop(); }

void CCPUIManagerImpl::FindAgents(const Deadline& deadline) noexcept {
  m_agents.clear();
  try {
    CCPUIServerEnumerator enumerator(Framework::CurrentModule(), m_processes ? m_processes() : nullptr);
    enumerator.SetDeadline(deadline);
    enumerator.Enumerate(m_agents);
  } catch (...) {
    m_agents.clear();
  }
}

bool CCPUIManagerImpl::StartServer(ICPServerEventListener* listener) {
  m_server = std::make_unique<CCPServer>(static_cast<std::int32_t>(m_processId));
  if (listener != nullptr) m_server->AddListener(listener);
  std::set<std::uint32_t> ids;
  for (const auto& agent : m_agents) ids.insert(agent.processId);
  m_server->SetEnumeratedAgents(ids);
  m_serverThread = Pipe::Command::CServerThread::Start(*m_server);
  return m_serverThread != nullptr;
}

bool CCPUIManagerImpl::AttachClient(Client& client) {
  if (!client.ConnectToAgent()) return false;
  const std::uint32_t id = client.GetExpectedProcessId();
  // While the agent handles Attach it calls back for the version and a token; the server
  // lets it in only from now on.
  if (!m_server->BeginAttach(id)) return false;
  const bool attached = client.Attach(static_cast<std::int32_t>(m_processId));
  m_server->EndAttach(id, attached);
  return attached;
}

int CCPUIManagerImpl::Start(ICPServerEventListener* listener) {
  const Deadline deadline = Deadline::After(kOperationTime);
  try {
    // Agents still attached to an earlier server would answer a server that is gone, and
    // their pipes, which take one client at a time, would stay held by the old clients.
    if (m_server || m_serverThread || !m_clients.empty()) Stop();
    m_processId = GetCurrentProcessId();
    FindAgents(Deadline::After(kSearchTime));
    if (m_agents.empty()) return 0;
    if (!StartServer(listener)) {
      Stop();
      return 0;
    }
    for (const auto& agent : m_agents) {
      if (deadline.HasLessThan(kLeastExchangeTime)) break;
      auto client = std::make_unique<Client>(agent.pipeName, agent.processId);
      client->SetDeadline(deadline);
      if (AttachClient(*client)) {
        m_clients.push_back(std::move(client));
      } else {
        client->Close();
      }
    }
    // A server that no agent can answer serves nobody.
    if (m_clients.empty()) Stop();
    return m_clients.empty() ? 0 : 1;
  } catch (...) {
    Stop();
    return 0;
  }
}

template <class Call>
void CCPUIManagerImpl::ForEachClient(const Deadline& deadline, Call call) {
  for (auto& client : m_clients) {
    if (deadline.HasLessThan(kLeastExchangeTime)) break;
    client->SetDeadline(deadline);
    call(*client);
  }
}

int CCPUIManagerImpl::SendInputPasswordParam(const CInputPasswordParam& param) {
  const Deadline deadline = Deadline::After(kOperationTime);
  try {
    if (!m_server) return 0;
    // The server checks every answer against the request that went out.
    m_server->SetRequest(param);
    int taken = 0;
    ForEachClient(deadline, [&](Client& client) {
      if (client.ShowInputPassword(param)) taken = 1;
    });
    return taken;
  } catch (...) {
    return 0;
  }
}

void CCPUIManagerImpl::Cancel() {
  const Deadline deadline = Deadline::After(kOperationTime);
  try {
    ForEachClient(deadline, [](Client& client) { client.CancelInputPassword(); });
  } catch (...) {
  }
}

void CCPUIManagerImpl::Stop() {
  const Deadline deadline = Deadline::After(kOperationTime);
  // Once the time is up the remaining agents are only let go: closing the connection frees
  // their pipe, and an agent whose provider is gone has nowhere to send an answer.
  for (auto& client : m_clients) {
    try {
      if (!deadline.HasLessThan(kLeastExchangeTime)) {
        client->SetDeadline(deadline);
        client->Detach();
      }
      client->Close();
    } catch (...) {
    }
  }
  m_clients.clear();
  if (m_serverThread) m_serverThread->Stop();
  m_serverThread.reset();
  m_server.reset();
  m_agents.clear();
  m_processId = 0;
}

Object::CObject<ICPUIManager> MakeCPUIManager() noexcept {
  try {
    return Object::CObject<ICPUIManager>(new CCPUIManagerImpl());
  } catch (...) {
    return {};
  }
}

}  // namespace CredentialProvider
