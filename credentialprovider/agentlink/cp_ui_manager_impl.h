// The session-agent link of one password dialog: it finds the running agents, runs the
// provider's command server for their answers, attaches each agent, hands the request on and
// cancels and detaches the agents again.
//
// Everything runs on the dialog's thread, inside the logon UI, whose owner gives that thread a
// bounded time to end. Start, SendInputPasswordParam, Cancel and Stop therefore each turn to no
// further agent once 3000 ms have passed since they began, and every wait on an agent is cut
// to what is left of that time.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "credentialprovider/agentlink/cp_ui_manager.h"
#include "foundation/object/object.h"
#include "foundation/pipe/server_thread.h"
#include "productdata/protocol/cp_server.h"
#include "productdata/protocol/cp_ui_client.h"
#include "productdata/protocol/cp_ui_server_enumerator.h"
#include "productdata/protocol/deadline.h"
#include "productdata/protocol/process_source.h"

namespace CredentialProvider {

class CCPUIManagerImpl : public Object::CObjectWindowsImpl<ICPUIManager> {
 public:
  // The time each operation may spend on the agents.
  static constexpr std::chrono::milliseconds kOperationTime{3000};
  // The part of Start's time the search for agents may take: an agent that accepts the
  // connection and never answers would otherwise use it all, and the agents found before it
  // could not be attached any more.
  static constexpr std::chrono::milliseconds kSearchTime{2000};

  // Where the running processes come from for each Start: the system's when none is given.
  using ProcessSourceFactory = std::function<std::unique_ptr<Quorvel::CredentialProviderUICommand::IProcessSource>()>;

  explicit CCPUIManagerImpl(ProcessSourceFactory processes = nullptr) : m_processes(std::move(processes)) {}
  // Stops what is still running.
  ~CCPUIManagerImpl() override;

  int Start(Quorvel::CredentialProviderUICommand::ICPServerEventListener* listener) override;
  void Stop() override;
  int SendInputPasswordParam(const Quorvel::CredentialProviderUICommand::CInputPasswordParam& param) override;
  void Cancel() override;

 private:
  using Client = Quorvel::CredentialProviderUICommand::CCPUIClient;
  using Deadline = Quorvel::CredentialProviderUICommand::CDeadline;

  // The agents that answer, or none; the enumerator's failures are not the caller's.
  void FindAgents(const Deadline& deadline) noexcept;
  bool StartServer(Quorvel::CredentialProviderUICommand::ICPServerEventListener* listener);
  // Connects to the agent and attaches it, with the server told before and after.
  bool AttachClient(Client& client);
  // Calls `call` on each attached client in order until the operation's time is up.
  template <class Call>
  void ForEachClient(const Deadline& deadline, Call call);

  ProcessSourceFactory m_processes;
  std::uint32_t m_processId = 0;
  std::vector<Quorvel::CredentialProviderUICommand::CAgentEndpoint> m_agents;
  std::unique_ptr<Quorvel::CredentialProviderUICommand::CCPServer> m_server;
  std::unique_ptr<Pipe::Command::CServerThread> m_serverThread;
  std::vector<std::unique_ptr<Client>> m_clients;
};

// A new link for the core's CreateCPUIManager; none when it cannot be made.
Object::CObject<ICPUIManager> MakeCPUIManager() noexcept;

}  // namespace CredentialProvider
