// The field descriptors the provider hands to the logon UI, each a copy of its own.
#pragma once

#include <windows.h>

#include "credentialprovider/interfaces/credential_provider_interfaces.h"

namespace CredentialProvider {

// One CoTaskMemAlloc copy of `descriptor` whose label is the text of string `labelId` in this
// DLL's string table (an id without text gives an empty label), itself from SHStrDupW. The
// caller frees the label and then the copy.
HRESULT GetFieldDescriptorCopy(const CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR& descriptor, UINT labelId,
                               CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR** copy) noexcept;

}  // namespace CredentialProvider
