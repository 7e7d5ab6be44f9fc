// The DLL's COM module: its object map (the provider, then the filter), and the registration
// steps that DllRegisterServer, DllUnregisterServer and DllInstall run.
#pragma once

#include <windows.h>

#include "framework/com/com_module.h"

namespace CredentialProvider {

class CCredentialProviderModule : public Framework::CComModule {
 public:
  CCredentialProviderModule() noexcept;

  // The DLL's one module.
  static CCredentialProviderModule& Instance() noexcept;

  // Under LOCALE_SYSTEM_DEFAULT (the caller's thread locale is restored on every path): the
  // module's script with %APPID%, each class's script in map order, then the type library.
  // Stops at the first failure and answers it.
  HRESULT RegisterServer() noexcept;
  // Every step, even after one failed: the classes' scripts in reverse map order (the filter
  // before the provider, so the filter never stays behind without the provider), the module's
  // script, the type library. Answers the first failure.
  HRESULT UnregisterServer() noexcept;
};

}  // namespace CredentialProvider
