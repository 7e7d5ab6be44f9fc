// The link of one password request to every running session agent: the provider's own command
// server for the agents' answers, and one attached client per agent. One link serves one
// password dialog, on that dialog's thread.
#pragma once

#include "foundation/object/object.h"
#include "productdata/protocol/cp_server_listener.h"
#include "productdata/protocol/input_password_param.h"

namespace CredentialProvider {

class ICPUIManager : public virtual Object::IObject {
 public:
  // Starts the provider's server with `listener` for the agents' answers and attaches every
  // agent that can be reached. 1 when at least one agent is attached, else 0.
  virtual int Start(Quorvel::CredentialProviderUICommand::ICPServerEventListener* listener) = 0;
  // Detaches the agents and stops the server.
  virtual void Stop() = 0;
  // Asks every attached agent to show its dialog for the request; 1 when one took it.
  virtual int SendInputPasswordParam(const Quorvel::CredentialProviderUICommand::CInputPasswordParam& param) = 0;
  // Asks every attached agent to close its dialog without an answer.
  virtual void Cancel() = 0;
};

}  // namespace CredentialProvider
