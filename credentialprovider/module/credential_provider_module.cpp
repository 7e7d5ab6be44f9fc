#include "credentialprovider/module/credential_provider_module.h"

#include <iterator>

#include "credentialprovider/filter/credential_provider_filter.h"
#include "credentialprovider/interfaces/class_ids.h"
#include "credentialprovider/module/registry_scripts.h"
#include "credentialprovider/provider/credential_provider_impl.h"
#include "framework/com/com_object.h"
#include "framework/com/registrar.h"
#include "framework/com/type_library.h"
#include "framework/module.h"
#include "framework/scope_exit.h"

namespace CredentialProvider {
namespace {

using Framework::RegistryScript::Mode;

Framework::CObjectMapEntry g_objectMap[] = {
    {&kProviderClassId, &Framework::CreateComObject<CCredentialProviderImpl>, IDR_CREDENTIAL_PROVIDER},
    {&kFilterClassId, &Framework::CreateComObject<CCredentialProviderFilterImpl>, IDR_CREDENTIAL_PROVIDER_FILTER},
};

CCredentialProviderModule g_module;

Framework::RegistryScript::Replacements ModuleReplacements() { return {{"APPID", kApplicationIdText}}; }

}  // namespace

CCredentialProviderModule::CCredentialProviderModule() noexcept : Framework::CComModule(g_objectMap) {}

CCredentialProviderModule& CCredentialProviderModule::Instance() noexcept { return g_module; }

HRESULT CCredentialProviderModule::RegisterServer() noexcept {
  try {
    const LCID callerLocale = ::GetThreadLocale();
    ::SetThreadLocale(LOCALE_SYSTEM_DEFAULT);
    const auto restoreLocale = Framework::ScopeExit([callerLocale]() noexcept { ::SetThreadLocale(callerLocale); });

    const HMODULE module = Framework::CurrentModule();
    HRESULT hr =
        Framework::UpdateRegistryFromResource(module, IDR_CREDENTIAL_PROVIDER_MODULE, Mode::kRegister, ModuleReplacements());
    if (FAILED(hr)) return hr;
    for (const Framework::CObjectMapEntry& entry : ObjectMap()) {
      hr = Framework::UpdateRegistryFromResource(module, entry.registryScriptId, Mode::kRegister);
      if (FAILED(hr)) return hr;
    }
    return Framework::RegisterModuleTypeLibrary(module);
  } catch (...) {
    return E_UNEXPECTED;
  }
}

HRESULT CCredentialProviderModule::UnregisterServer() noexcept {
  try {
    const HMODULE module = Framework::CurrentModule();
    HRESULT first = S_OK;
    const auto keepFirstFailure = [&first](HRESULT hr) {
      if (FAILED(hr) && SUCCEEDED(first)) first = hr;
    };
    const auto map = ObjectMap();
    for (auto entry = map.rbegin(); entry != map.rend(); ++entry) {
      keepFirstFailure(Framework::UpdateRegistryFromResource(module, entry->registryScriptId, Mode::kUnregister));
    }
    keepFirstFailure(Framework::UpdateRegistryFromResource(module, IDR_CREDENTIAL_PROVIDER_MODULE, Mode::kUnregister,
                                                           ModuleReplacements()));
    keepFirstFailure(Framework::UnregisterModuleTypeLibrary(module));
    return first;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace CredentialProvider
