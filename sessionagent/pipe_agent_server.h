// The agent's command server on its pipe, run by a server thread.
#pragma once

#include <functional>
#include <memory>

#include "sessionagent/agent_server.h"
#include "sessionagent/provider_link.h"

namespace CredentialProviderUI {

// Who may attach the agent. Null, or a maker that gives null: the shipped policy, under which
// the client must be the provider it names and run as LocalSystem.
using AttachPolicyMaker = std::function<std::unique_ptr<Quorvel::CredentialProviderUICommand::IAttachPolicy>()>;

class CPipeAgentServerStarter : public IAgentServerStarter {
 public:
  explicit CPipeAgentServerStarter(AttachPolicyMaker policy = nullptr) : m_policy(std::move(policy)) {}
  // Waits for the pipe: a server that could not create it has ended its thread, and a server
  // without a pipe would leave the agent running, holding the session's lock, unreachable.
  std::unique_ptr<IAgentServer> Start(Quorvel::CredentialProviderUICommand::ICPUIServerEventListener* listener) override;

 private:
  AttachPolicyMaker m_policy;
};

}  // namespace CredentialProviderUI
