// The system services the provider's code reaches through narrow interfaces. The shipped DLL
// uses the real ones; the DLL's test build puts others in place before it hands out its first
// class object. Each member is set for the life of the process and never null.
#pragma once

#include "credentialprovider/logon/logon_api.h"
#include "productdata/accounts/account_api.h"

namespace CredentialProvider {

struct CPlatform {
  Accounts::IAccountApi* accounts;
  // The LSA look-up, credential protection and packing.
  ILogonApi* logon;
};

// The process's services: the real ones unless replaced.
CPlatform& Platform() noexcept;

}  // namespace CredentialProvider
