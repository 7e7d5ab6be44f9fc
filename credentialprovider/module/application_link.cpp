#include "credentialprovider/module/application_link.h"

namespace CredentialProvider {

// The DLL has no application object yet: no core, no hook, no thread and no window of its own.
bool ApplicationKeepsDllLoaded() noexcept { return false; }

void ApplicationExitInstance() noexcept {}

}  // namespace CredentialProvider
