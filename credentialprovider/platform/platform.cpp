#include "credentialprovider/platform/platform.h"

namespace CredentialProvider {

CPlatform& Platform() noexcept {
  static CPlatform platform{&Accounts::RealAccountApi(), &RealLogonApi(),
                            // The core's.
                            &USB::DefaultDeviceIo(), &Path::SystemSessionNotification(), &Path::SystemTermService(),
                            &SystemWindowsVersion(), &SystemWindowHooks(),
                            // The provider's.
                            nullptr};
  return platform;
}

}  // namespace CredentialProvider
