// The core's view of the agent's command server: one that runs on its own thread, and what
// starts it. The real ones are the pipe server of pipe_agent_server.h; tests give fakes.
#pragma once

#include <memory>

#include "productdata/protocol/input_password_value.h"
#include "sessionagent/cp_ui_server_listener.h"

namespace CredentialProviderUI {

class IAgentServer {
 public:
  // Ends the server's thread, then the server goes: no call of it reaches the listener after.
  virtual ~IAgentServer() = default;
  virtual bool SendInputPassword(const Quorvel::CredentialProviderUICommand::CInputPasswordValueW& value) = 0;
  virtual bool SendCancel() = 0;
};

class IAgentServerStarter {
 public:
  virtual ~IAgentServerStarter() = default;
  // A server with `listener` (when not null) running on its own thread, once its pipe exists;
  // null when it cannot start.
  virtual std::unique_ptr<IAgentServer> Start(Quorvel::CredentialProviderUICommand::ICPUIServerEventListener* listener) = 0;
};

}  // namespace CredentialProviderUI
