#include "credentialprovider/filter/credential_provider_filter.h"

#include <new>

#include "credentialprovider/filter/sign_in_filter_settings.h"
#include "credentialprovider/platform/platform.h"

namespace CredentialProvider {

HRESULT STDMETHODCALLTYPE CCredentialProviderFilterImpl::Filter(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario,
                                                                 DWORD /*flags*/, GUID* providers, BOOL* allow,
                                                                 DWORD count) {
  try {
    if (count != 0 && (providers == nullptr || allow == nullptr)) return E_INVALIDARG;
    switch (scenario) {
      case CPUS_LOGON:
      case CPUS_UNLOCK_WORKSTATION:
        break;
      case CPUS_CHANGE_PASSWORD:
      case CPUS_CREDUI:
      case CPUS_PLAP:
        return E_NOTIMPL;
      default:
        return E_INVALIDARG;
    }
    // Everything that can fail comes before the list is touched.
    const CSignInFilterSettings settings = LoadSignInFilterSettings(*Platform().accounts);
    ApplySignInFilter(settings, providers, allow, count);
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

HRESULT STDMETHODCALLTYPE CCredentialProviderFilterImpl::UpdateRemoteCredential(
    const CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* /*in*/, CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* /*out*/) {
  return E_NOTIMPL;
}

}  // namespace CredentialProvider
