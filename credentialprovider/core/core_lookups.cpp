// Accounts from the settings' key entries, which account and entry the plugged-in keys select,
// the password requests for the dialogs, and the account queries the tiles rely on.
#include <map>
#include <utility>

#include "credentialprovider/core/core_impl.h"
#include "credentialprovider/platform/platform.h"
#include "foundation/text/codepage.h"
#include "foundation/text/cp932.h"
#include "framework/scope_exit.h"
#include "productdata/accounts/accounts.h"
#include "productdata/protocol/text_codec.h"
#include "productdata/settings/sign_in_account_rule.h"

namespace CredentialProvider {

namespace {

using Quorvel::SignIn::Account::CAuthData;
using Quorvel::Setting::V2::HasStoredPassword;

std::string QualifiedName(const std::string& domain, const std::string& user) { return domain + "\\" + user; }

// The SID a user object of the logon UI stands for, as multibyte text; empty when it has none.
std::string SidOf(ICredentialProviderUser& user) {
  LPWSTR text = nullptr;
  if (FAILED(user.GetSid(&text)) || text == nullptr) return {};
  std::u16string wide(reinterpret_cast<const char16_t*>(text));
  ::CoTaskMemFree(text);
  return Text::WideToMultiByte(wide);
}

}  // namespace

void CCoreImpl::GetAccountList(AccountList& accounts) {
  accounts.clear();
  // The Windows queries first: they may be slow, and the dialog threads wait for settingsLock.
  Accounts::IAccountApi& api = *Platform().accounts;
  Quorvel::Setting::CSignInAccountContext context;
  Accounts::GetLocalUserSidList(context.localSids, api);
  std::string joinName;
  context.domainJoined = Accounts::GetJoinedDomainName(joinName, api) != 0;

  // Keyed by the account's key; the map's byte order is the order of the list.
  std::map<std::string, Account> byKey;
  {
    Framework::CScopeLock lock(m_settingsLock);
    if (m_settings->signIn.keySignIn == 0) return;
    for (const Quorvel::Setting::V2::CKeyData& entry : m_settings->keyList) {
      const Quorvel::Setting::V2::CKeySignInData& signIn = entry.signIn;
      if (signIn.enabled != 1 || !Quorvel::Setting::CanAccountSignInHere(signIn, context)) continue;
      const std::string key =
          signIn.accountType == Account::kLocalAccount ? signIn.sid : QualifiedName(signIn.domain, signIn.user);
      auto [it, added] = byKey.try_emplace(key);
      Account& account = it->second;
      if (added) {
        account.name = key;
        account.type = signIn.accountType;
        account.sid = signIn.sid;
        account.domain = signIn.domain;
        account.user = signIn.user;
      }
      CAuthData& auth = account.authData.emplace_back();
      auth.kind = signIn.signInMode;
      auth.password = signIn.password;
      auth.keys = entry.keys;
    }
  }
  accounts.reserve(byKey.size());
  for (auto& [key, account] : byKey) accounts.push_back(std::move(account));
}

int CCoreImpl::FindAuthData(const Account& account, std::int64_t& index, std::int32_t& dialogKind) {
  Framework::CScopeLock settingsLock(m_settingsLock);
  index = -1;
  dialogKind = 0;
  bool chosen = false;
  for (std::size_t i = 0; i < account.authData.size(); ++i) {
    const CAuthData& auth = account.authData[i];
    int anyInserted = 0;
    int match = 0;
    {
      Framework::CScopeLock keyLock(m_keyLock);
      match = m_keyMatcher.MatchKeys(auth.keys, m_insertedKeys, m_presentKeys, anyInserted);
    }
    // Every key plugged in, and one of them just now: a key that was already there when the
    // screen came up selects nothing.
    if (match != 1 || anyInserted != 1) continue;
    if (auth.kind == 1 && HasStoredPassword(auth.password)) {
      index = static_cast<std::int64_t>(i);
      dialogKind = 0;
      return 1;
    }
    if (chosen || (auth.kind != 1 && auth.kind != 2)) continue;
    chosen = true;
    index = static_cast<std::int64_t>(i);
    dialogKind = auth.kind == 1 ? Quorvel::CredentialProviderUICommand::kDialogFirstSignIn
                                : Quorvel::CredentialProviderUICommand::kDialogKeyAndPassword;
  }
  return 0;
}

int CCoreImpl::FindAccountAuthData(const AccountList& accounts, std::int64_t& accountIndex, std::int64_t& entryIndex,
                                   std::int32_t& dialogKind) {
  bool chosen = false;
  std::int64_t chosenAccount = -1;
  std::int64_t chosenEntry = -1;
  std::int32_t chosenKind = 0;
  for (std::size_t a = 0; a < accounts.size(); ++a) {
    std::int64_t entry = -1;
    std::int32_t kind = 0;
    if (FindAuthData(accounts[a], entry, kind) == 1) {
      accountIndex = static_cast<std::int64_t>(a);
      entryIndex = entry;
      dialogKind = kind;
      return 1;
    }
    if (!chosen && kind != 0 && entry >= 0) {
      chosen = true;
      chosenAccount = static_cast<std::int64_t>(a);
      chosenEntry = entry;
      chosenKind = kind;
    }
  }
  if (chosen) {
    accountIndex = chosenAccount;
    entryIndex = chosenEntry;
    dialogKind = chosenKind;
  }
  return 0;
}

int CCoreImpl::FindAuthDataIndex(const Account& account, const OneTimeData& value, std::int64_t& index) {
  const bool hasKeys = !value.keys.IsEmpty();
  const bool hasPassword = !value.password.IsEmpty();
  bool complete = false;
  switch (value.valueKind) {
    case 0:
      complete = hasKeys;
      break;
    case 1:
      complete = hasPassword;
      break;
    case 2:
    case 3:
      complete = hasKeys && hasPassword;
      break;
    default:
      break;
  }
  if (!complete) return 0;
  if (!Quorvel::CredentialProviderUICommand::EqualNoCase(value.account, Text::MultiByteToWide(account.name))) return 0;
  for (std::size_t i = 0; i < account.authData.size(); ++i) {
    if (!account.authData[i].keys.IsEqual(value.keys)) continue;
    index = static_cast<std::int64_t>(i);
    return MatchRegisteredKeys(value.keys);
  }
  return 0;
}

HRESULT CCoreImpl::BuildInputPasswordParam(const Account& account, std::int32_t mode, std::int64_t userValue,
                                           InputPasswordParam& param) {
  param = InputPasswordParam();
  std::string displayName;
  if (GetAccountDisplayName(account, displayName) == 1) {
    param.AddUser(InputPasswordParam::User(account.name, displayName, userValue));
  }
  if (param.GetUsers().empty()) return E_FAIL;
  param.SetMode(mode);
  return S_OK;
}

HRESULT CCoreImpl::BuildInputPasswordParamForAccounts(const AccountList& accounts, InputPasswordParam& param) {
  param = InputPasswordParam();
  for (const Account& account : accounts) {
    std::string displayName;
    if (GetAccountDisplayName(account, displayName) != 1) continue;
    param.AddUser(
        InputPasswordParam::User(account.name, displayName, Quorvel::CredentialProviderUICommand::kNoUserValue));
  }
  if (param.GetUsers().empty()) return E_FAIL;
  param.SetMode(Quorvel::CredentialProviderUICommand::kDialogPasswordOnly);
  return S_OK;
}

int CCoreImpl::GetAccountSid(const Account& account, std::string& sid) {
  sid.clear();
  try {
    if (account.type == Account::kLocalAccount) {
      sid = account.sid;
      return sid.empty() ? 0 : 1;
    }
    if (account.type == Account::kDomainAccount) {
      return Accounts::LookupSidByName(QualifiedName(account.domain, account.user), sid, nullptr,
                                       *Platform().accounts) == 1 ? 1 : 0;
    }
  } catch (...) {
    sid.clear();
  }
  return 0;
}

int CCoreImpl::GetAccountQualifiedName(const Account& account, std::string& name) {
  name.clear();
  try {
    if (account.type == Account::kLocalAccount) {
      std::string user;
      std::string domain;
      if (Accounts::LookupNameBySid(account.sid, user, &domain, *Platform().accounts) != 1) return 0;
      name = QualifiedName(domain, user);
      return 1;
    }
    if (account.type == Account::kDomainAccount) {
      name = QualifiedName(account.domain, account.user);
      return 1;
    }
  } catch (...) {
    name.clear();
  }
  return 0;
}

int CCoreImpl::GetAccountDisplayName(const Account& account, std::string& name) {
  name.clear();
  try {
    if (account.type == Account::kLocalAccount) {
      return Accounts::GetUserFullNameBySid(account.sid, name, *Platform().accounts) == 1 ? 1 : 0;
    }
    if (account.type == Account::kDomainAccount) {
      name = account.user;
      return name.empty() ? 0 : 1;
    }
  } catch (...) {
    name.clear();
  }
  return 0;
}

int CCoreImpl::IsLocalAccount(const Account& account, int& isLocal) {
  try {
    if (account.type == Account::kLocalAccount) {
      // 0 for a Microsoft account, which signs in through its internet identity.
      return Accounts::IsLocalAccountBySid(account.sid, isLocal, *Platform().accounts) == 1 ? 1 : 0;
    }
    if (account.type == Account::kDomainAccount) {
      isLocal = 1;
      return 1;
    }
  } catch (...) {
  }
  return 0;
}

HRESULT CCoreImpl::FindCredentialProviderUser(ICredentialProviderUserArray* users, const Account& account,
                                              ICredentialProviderUser** user) {
  if (user == nullptr) return E_POINTER;
  *user = nullptr;
  if (users == nullptr) return E_INVALIDARG;
  try {
    std::string sid;
    if (GetAccountSid(account, sid) != 1) return E_FAIL;
    DWORD count = 0;
    if (FAILED(users->GetCount(&count))) return E_FAIL;
    for (DWORD i = 0; i < count; ++i) {
      ICredentialProviderUser* candidate = nullptr;
      if (FAILED(users->GetAt(i, &candidate)) || candidate == nullptr) continue;
      auto release = Framework::ScopeExit([candidate]() noexcept { candidate->Release(); });
      // SID texts are ASCII; only their letters fold.
      if (Text::EqualsIgnoreCase(SidOf(*candidate), sid)) {
        release.Dismiss();
        *user = candidate;  // with the reference GetAt gave
        return S_OK;
      }
    }
  } catch (...) {
    // The string copies are the only thing that can fail here.
  }
  return E_FAIL;
}

}  // namespace CredentialProvider
