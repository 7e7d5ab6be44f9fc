// The five exports of Tarnix.dll. None lets an exception out.
#include <windows.h>
#include <objbase.h>

#include "credentialprovider/module/application_link.h"
#include "credentialprovider/module/credential_provider_module.h"

namespace {

CredentialProvider::CCredentialProviderModule& Module() noexcept {
  return CredentialProvider::CCredentialProviderModule::Instance();
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void* reserved) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      ::DisableThreadLibraryCalls(instance);
      Module().Attached();
      break;
    case DLL_PROCESS_DETACH:
      // Under the loader lock: nothing here waits, destroys another thread's window or calls
      // into COM. From here on no class object is handed out.
      Module().Detaching();
      // At process exit nothing is cleaned up; the process takes everything with it, and the
      // application object only makes sure its destructor touches nothing either.
      CredentialProvider::ApplicationExitInstance(reserved != nullptr);
      if (reserved != nullptr) break;
      Module().Term();
      break;
    default:
      break;
  }
  return TRUE;
}

STDAPI DllCanUnloadNow() {
  try {
    if (Module().GetLockCount() != 0 || CredentialProvider::ApplicationKeepsDllLoaded()) return S_FALSE;
    // COM frees the DLL after this answer; the global interface table is given back now,
    // while calling COM is still allowed.
    Module().ReleaseGlobalInterfaceTable();
    return S_OK;
  } catch (...) {
    return S_FALSE;
  }
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out) {
  try {
    return Module().GetClassObject(clsid, iid, out);
  } catch (...) {
    return E_UNEXPECTED;
  }
}

STDAPI DllRegisterServer() {
  try {
    return Module().RegisterServer();
  } catch (...) {
    return E_UNEXPECTED;
  }
}

STDAPI DllUnregisterServer() {
  try {
    return Module().UnregisterServer();
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// The command line is not read.
STDAPI DllInstall(BOOL install, LPCWSTR /*commandLine*/) {
  try {
    if (!install) return Module().UnregisterServer();
    const HRESULT hr = Module().RegisterServer();
    // A registration that stopped part-way is taken back whole.
    if (FAILED(hr)) Module().UnregisterServer();
    return hr;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // extern "C"
