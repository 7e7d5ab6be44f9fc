#include "credentialprovider/platform/platform.h"

namespace CredentialProvider {

CPlatform& Platform() noexcept {
  static CPlatform platform{&Accounts::RealAccountApi()};
  return platform;
}

}  // namespace CredentialProvider
