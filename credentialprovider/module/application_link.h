// What the DLL's exports and its provider objects ask of the application object, which owns the
// provider's core and the mouse hook. These functions are the only place they reach it.
#pragma once

#include "credentialprovider/app/credential_provider_app.h"

namespace CredentialProvider {

// The DLL's one application object.
CCredentialProviderApp& Application() noexcept;

// True while a thread or a window of the DLL still exists; the DLL must then stay loaded.
bool ApplicationKeepsDllLoaded() noexcept;
// At FreeLibrary or at process exit (processExit), under the loader lock, before the module
// terminates: the application object's ExitInstance.
void ApplicationExitInstance(bool processExit) noexcept;

}  // namespace CredentialProvider
