#include "credentialprovider/platform/platform.h"

namespace CredentialProvider {

CPlatform& Platform() noexcept {
  static CPlatform platform{
      &Accounts::RealAccountApi(),
      &RealLogonApi(),
  };
  return platform;
}

}  // namespace CredentialProvider
