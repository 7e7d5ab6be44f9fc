// What the credential provider's command server tells its listeners (the password-dialog
// thread): a typed password arrived, or an agent's dialog was cancelled.
#pragma once

#include "productdata/protocol/input_password_value.h"

namespace Quorvel::CredentialProviderUICommand {

class ICPServerEventListener {
 public:
  virtual ~ICPServerEventListener() = default;
  // Runs on the server thread; a listener that needs the value keeps a copy.
  virtual void OnInputPassword(const CInputPasswordValue& value) = 0;
  virtual void OnInputPasswordCanceled() = 0;
};

}  // namespace Quorvel::CredentialProviderUICommand
