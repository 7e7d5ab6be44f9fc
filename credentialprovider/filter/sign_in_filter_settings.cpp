#include "credentialprovider/filter/sign_in_filter_settings.h"

#include <string>

#include "credentialprovider/interfaces/class_ids.h"
#include "productdata/accounts/accounts.h"
#include "productdata/machineid/machine_id_io.h"
#include "productdata/settings/settings_manager.h"
#include "productdata/settings/sign_in_account_rule.h"

namespace CredentialProvider {
namespace {

bool IsThisProvider(const GUID& provider) { return IsEqualCLSID(provider, kProviderClassId) != FALSE; }

bool AnEnabledEntryCanSignInHere(const Quorvel::Setting::V3::CData& record, Accounts::IAccountApi& accounts) {
  Quorvel::Setting::CSignInAccountContext context;
  Accounts::GetLocalUserSidList(context.localSids, accounts);
  std::string domain;
  context.domainJoined = Accounts::GetJoinedDomainName(domain, accounts) == 1;
  for (const Quorvel::Setting::V2::CKeyData& entry : record.keyList) {
    if (entry.signIn.enabled == 1 && Quorvel::Setting::CanAccountSignInHere(entry.signIn, context)) return true;
  }
  return false;
}

}  // namespace

CSignInFilterSettings LoadSignInFilterSettings(Accounts::IAccountApi& accounts) {
  CSignInFilterSettings settings;
  Quorvel::MachineID::CData machine;
  if (Quorvel::MachineID::CManager().Read(machine) != 1) return settings;

  Quorvel::Setting::CManager manager;
  manager.SetMachineRecord(machine);
  Quorvel::Setting::V3::CData record;
  const int migrate = 1;
  if (manager.Load(record, &migrate) != 1) manager.SetDefaults(record);

  settings.keySignIn = record.signIn.keySignIn;
  settings.hideOtherProviders = settings.keySignIn == 1 && manager.IsOtherSignInAllowed(record) == 0 &&
                                AnEnabledEntryCanSignInHere(record, accounts);
  return settings;
}

void ApplySignInFilter(const CSignInFilterSettings& settings, const GUID* providers, BOOL* allow, DWORD count) {
  if (settings.keySignIn == 0) {
    for (DWORD i = 0; i < count; ++i) {
      if (IsThisProvider(providers[i])) allow[i] = FALSE;
    }
    return;
  }
  if (settings.keySignIn != 1 || !settings.hideOtherProviders) return;
  // Without this provider's tile the others are the only way in.
  bool thisProviderAllowed = false;
  for (DWORD i = 0; i < count; ++i) {
    if (IsThisProvider(providers[i]) && allow[i]) thisProviderAllowed = true;
  }
  if (!thisProviderAllowed) return;
  for (DWORD i = 0; i < count; ++i) {
    if (!IsThisProvider(providers[i])) allow[i] = FALSE;
  }
}

}  // namespace CredentialProvider
