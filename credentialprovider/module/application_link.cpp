#include "credentialprovider/module/application_link.h"

#include "framework/window.h"

namespace CredentialProvider {

CCredentialProviderApp& Application() noexcept {
  static CCredentialProviderApp application;
  return application;
}

bool ApplicationKeepsDllLoaded() noexcept { return Application().CoreHoldsWindowsOrThreads(); }

void ApplicationExitInstance(bool processExit) noexcept {
  Application().ExitInstance(processExit);
  // The system does not unregister a DLL's window classes when it unloads the DLL; their
  // windows are gone by now (the DLL stays loaded while any of them exists).
  if (!processExit) Framework::UnregisterWindowClasses();
}

}  // namespace CredentialProvider
