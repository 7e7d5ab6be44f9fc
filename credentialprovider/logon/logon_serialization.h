// The serialization a tile hands to the logon UI: the account's qualified name and password
// packed for the "Negotiate" package, for this product's provider.
#pragma once

#include <windows.h>

#include "credentialprovider/interfaces/credential_provider_interfaces.h"
#include "credentialprovider/logon/logon_api.h"

namespace CredentialProvider {

// `qualifiedName` is the domain (or the PC's name), a backslash and the user name; a missing
// or empty one gives E_UNEXPECTED. A local or domain account (`localAccount` 1) is packed as a
// KERB_INTERACTIVE_UNLOCK_LOGON with the password protected; a Microsoft account (0) through
// CredPackAuthenticationBufferW. On success the response is CPGSR_RETURN_CREDENTIAL_FINISHED
// and the serialization's buffer belongs to the caller; on failure the outputs stay untouched
// and nothing of what was made is left, every copy of the password zeroed before it was freed.
HRESULT BuildLogonSerialization(PCWSTR password, PCWSTR qualifiedName, CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario,
                                int localAccount, CREDENTIAL_PROVIDER_GET_SERIALIZATION_RESPONSE* response,
                                CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* serialization, ILogonApi& api) noexcept;

}  // namespace CredentialProvider
