// What the filter reads at each call, and the rule it applies to the logon UI's providers.
#pragma once

#include <windows.h>

#include <cstdint>

#include "productdata/accounts/account_api.h"

namespace CredentialProvider {

struct CSignInFilterSettings {
  // The sign-in options' key sign-in value; 0 when the machine record cannot be read.
  std::int32_t keySignIn = 0;
  // Other sign-in methods are forbidden and at least one enabled key entry names an account
  // that can sign in on this PC, so this provider can offer a working tile instead.
  bool hideOtherProviders = false;
};

// Reads the machine record and, when there is one, setting.dat with migration (a version-2
// file is saved as version 3), falling back to the defaults when it cannot be read. The
// accounts are asked only when other methods are forbidden.
CSignInFilterSettings LoadSignInFilterSettings(Accounts::IAccountApi& accounts);

// The rule over the logon UI's list. It never allows a provider that was not allowed:
// - key sign-in 0: this product's provider is not allowed, the others stay as given;
// - key sign-in exactly 1 with the others to be hidden, and this product's provider allowed:
//   every other provider is not allowed;
// - otherwise nothing changes.
void ApplySignInFilter(const CSignInFilterSettings& settings, const GUID* providers, BOOL* allow, DWORD count);

}  // namespace CredentialProvider
