// What the agent's command server tells its listener (the agent's window).
#pragma once

#include "productdata/protocol/input_password_param.h"

namespace Quorvel::CredentialProviderUICommand {

class ICPUIServerEventListener {
 public:
  virtual ~ICPUIServerEventListener() = default;
  // Runs on the server thread; the listener copies the request and posts it to its own thread.
  virtual void OnShowInputPassword(const CInputPasswordParamW& request) = 0;
  virtual void OnCancelInputPassword() = 0;
};

}  // namespace Quorvel::CredentialProviderUICommand
