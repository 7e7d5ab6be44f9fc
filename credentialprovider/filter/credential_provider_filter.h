// The filter the logon UI asks, before it shows any tile, which credential providers may take
// part: it hides this product's provider while key sign-in is off, and the other providers
// when the settings forbid them and this provider can sign someone in instead. It keeps no
// state, reads the settings afresh at every call and never creates the provider's core.
#pragma once

#include "credentialprovider/interfaces/credential_provider_interfaces.h"
#include "framework/com/com_object.h"

namespace CredentialProvider {

class CCredentialProviderFilterImpl : public ICredentialProviderFilter {
 public:
  using Interfaces = Framework::InterfaceMap<Framework::Implements<ICredentialProviderFilter>>;

  // Scenarios logon and unlock apply the rule (sign_in_filter_settings.h); change password,
  // CredUI and PLAP are E_NOTIMPL; any other is E_INVALIDARG, as is a count without arrays.
  // The flags are not read.
  HRESULT STDMETHODCALLTYPE Filter(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario, DWORD flags, GUID* providers,
                                   BOOL* allow, DWORD count) override;
  HRESULT STDMETHODCALLTYPE UpdateRemoteCredential(const CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* in,
                                                   CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* out) override;
};

}  // namespace CredentialProvider
