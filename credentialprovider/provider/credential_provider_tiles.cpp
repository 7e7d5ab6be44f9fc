// Which tiles the provider offers: at sign-in, at unlock and with the logon UI's user array;
// the default among them; and the switch to another user's sign-in from the unlock screen.
#include "credentialprovider/platform/platform.h"
#include "credentialprovider/provider/credential_provider_impl.h"
#include "foundation/text/codepage.h"
#include "foundation/text/cp932.h"
#include "productdata/accounts/accounts.h"
#include "productdata/settings/key_data.h"

namespace CredentialProvider {

namespace {

// Whether the record carries what its kind needs: kind 0 the keys, 1 a typed password, 2 and 3
// both.
bool IsValidOneTimeRecord(const ICore::OneTimeData& record) {
  if (record.account.empty()) return false;
  const bool keys = !record.keys.IsEmpty();
  const bool password = !record.password.IsEmpty();
  switch (record.valueKind) {
    case 0:
      return keys;
    case 1:
      return password;
    case 2:
    case 3:
      return keys && password;
    default:
      return false;
  }
}

bool SameAccountName(const std::string& a, const std::string& b) { return !a.empty() && Text::EqualsIgnoreCase(a, b); }

bool IsValidEntryIndex(const ICore::Account& account, std::int64_t index) {
  return index >= 0 && static_cast<std::uint64_t>(index) < account.authData.size();
}

}  // namespace

HRESULT CCredentialProviderImpl::GetCredentialCount(DWORD* count, DWORD* defaultIndex, BOOL* autoLogonWithDefault) {
  if (count == nullptr || defaultIndex == nullptr || autoLogonWithDefault == nullptr) return E_INVALIDARG;
  *count = 0;
  *defaultIndex = CREDENTIAL_PROVIDER_NO_DEFAULT;
  *autoLogonWithDefault = FALSE;
  try {
    DWORD tiles = 0;
    if (m_rebuild == 1) {
      m_rebuild = 0;
      ReleaseTiles();
      HRESULT hr = E_UNEXPECTED;
      if (m_scenario == CPUS_LOGON || m_scenario == CPUS_UNLOCK_WORKSTATION) {
        try {
          hr = EnumerateTiles();
        } catch (...) {
          hr = E_UNEXPECTED;
        }
      }
      // A round that failed offers nothing, not even the tiles it had made so far.
      if (FAILED(hr)) ReleaseTiles();
      tiles = static_cast<DWORD>(m_tiles.size());
    } else {
      tiles = static_cast<DWORD>(m_tiles.size());
    }
    *count = tiles;
    ChooseDefault(tiles, *defaultIndex, *autoLogonWithDefault);
  } catch (...) {
    ReleaseTiles();
    *count = 0;
    *defaultIndex = CREDENTIAL_PROVIDER_NO_DEFAULT;
    *autoLogonWithDefault = FALSE;
  }
  return S_OK;
}

void CCredentialProviderImpl::ChooseDefault(DWORD count, DWORD& defaultIndex, BOOL& autoLogon) const {
  // Only a tile the logon UI is told of can be its default.
  for (DWORD i = 0; i < count; ++i) {
    if (m_tiles[i]->AutoSubmit()) {
      defaultIndex = i;
      autoLogon = TRUE;
      return;
    }
  }
  const auto& users = m_request.GetUsers();
  if (users.size() == 1) {
    for (DWORD i = 0; i < count; ++i) {
      if (m_tiles[i]->IsForAccountName(users.front().GetAccount())) {
        defaultIndex = i;
        return;
      }
    }
  }
  if (m_scenario == CPUS_UNLOCK_WORKSTATION && count == 1) defaultIndex = 0;
}

HRESULT CCredentialProviderImpl::EnumerateTiles() {
  ICore* const core = Core();
  if (core == nullptr) return E_UNEXPECTED;
  AccountList accounts;
  core->GetAccountList(accounts);
  // Handed over once: only the first round after the core's start can offer its tile.
  OneTimeData oneTime;
  core->TakeOneTimeData(oneTime);
  if (m_users) return EnumerateWithUserArray(*core, accounts, oneTime);
  return m_scenario == CPUS_LOGON ? EnumerateForLogon(accounts, oneTime) : EnumerateForUnlock(accounts, oneTime);
}

CCredentialProviderCredentialImpl::CSetUpContext CCredentialProviderImpl::SetUpContext(
    ICredentialProviderUser* user) const {
  CCredentialProviderCredentialImpl::CSetUpContext context;
  context.scenario = m_scenario;
  context.link = m_link;
  context.user = user;
  context.userArray = static_cast<bool>(m_users);
  return context;
}

HRESULT CCredentialProviderImpl::MakeTile(const Account& account, const OneTimeData& oneTime,
                                          ICredentialProviderUser* user, Tile& tile) {
  tile.Reset();
  // The rescue dialog is for signing in without a key: no tile signs in meanwhile.
  if (m_rescueThread) return E_FAIL;
  ICore* const core = Core();
  if (core == nullptr) return E_UNEXPECTED;
  Tile made;
  made.Attach(new CCredentialObject());
  HRESULT hr = E_FAIL;
  std::int64_t index = -1;
  std::int32_t dialogKind = 0;
  if (SameAccountName(m_lastAnswer.GetAccount(), account.name)) {
    hr = made->SetUpAnswer(SetUpContext(user), account, m_lastAnswer);
  } else if (core->FindAuthData(account, index, dialogKind) == 1) {
    hr = made->SetUpStored(SetUpContext(user), account, index);
  } else if (IsValidOneTimeRecord(oneTime) &&
             SameAccountName(Accounts::AccountNameToMultiByte(reinterpret_cast<LPCWSTR>(oneTime.account.c_str())),
                             account.name)) {
    hr = made->SetUpOneTime(SetUpContext(user), account, oneTime);
  }
  if (SUCCEEDED(hr)) tile = std::move(made);
  return hr;
}

HRESULT CCredentialProviderImpl::MakePlainTile(const Account* account, ICredentialProviderUser* user, Tile& tile) {
  tile.Reset();
  Tile made;
  made.Attach(new CCredentialObject());
  const HRESULT hr = made->SetUpPlain(SetUpContext(user), account);
  if (SUCCEEDED(hr)) tile = std::move(made);
  return hr;
}

HRESULT CCredentialProviderImpl::EnumerateForLogon(const AccountList& accounts, const OneTimeData& oneTime) {
  // The first account that has a tile to sign in with gives the only one.
  Tile tile;
  for (const Account& account : accounts) {
    if (SUCCEEDED(MakeTile(account, oneTime, nullptr, tile))) break;
  }
  if (!tile && !accounts.empty()) MakePlainTile(nullptr, nullptr, tile);
  if (tile) m_tiles.push_back(std::move(tile));
  return m_tiles.empty() ? E_UNEXPECTED : S_OK;
}

HRESULT CCredentialProviderImpl::EnumerateForUnlock(const AccountList& accounts, const OneTimeData& oneTime) {
  std::string sessionSid;
  std::string sessionName;
  Accounts::GetSessionUserName(&sessionSid, &sessionName, nullptr, *Platform().accounts);
  const auto isSessionUser = [&](const Account& account) {
    return SameAccountName(sessionSid, account.name) || SameAccountName(sessionName, account.name);
  };

  OneTimeData otherUser;
  bool switchToOtherUser = false;
  for (const Account& account : accounts) {
    if (!isSessionUser(account)) {
      // Another registered user's key (or answer) at this session's lock screen.
      if (SignInValueOf(account, otherUser)) {
        switchToOtherUser = true;
        break;
      }
      continue;
    }
    Tile tile;
    if (SUCCEEDED(MakeTile(account, oneTime, nullptr, tile))) {
      m_tiles.push_back(std::move(tile));
      break;
    }
  }
  if (m_tiles.empty()) {
    for (const Account& account : accounts) {
      if (!isSessionUser(account)) continue;
      Tile tile;
      if (SUCCEEDED(MakePlainTile(&account, nullptr, tile))) m_tiles.push_back(std::move(tile));
    }
  }
  if (switchToOtherUser) SwitchToOneTimeSignIn(otherUser);
  return m_tiles.empty() ? E_UNEXPECTED : S_OK;
}

HRESULT CCredentialProviderImpl::EnumerateWithUserArray(ICore& core, const AccountList& accounts,
                                                        const OneTimeData& oneTime) {
  CREDENTIAL_PROVIDER_ACCOUNT_OPTIONS options = CPAO_NONE;
  if (FAILED(m_users->GetAccountOptions(&options))) options = CPAO_NONE;

  bool missing = false;
  bool missingAdded = false;
  OneTimeData otherUser;
  bool switchToOtherUser = false;
  for (const Account& account : accounts) {
    Framework::CComPtr<ICredentialProviderUser> user;
    if (SUCCEEDED(core.FindCredentialProviderUser(m_users.Get(), account, user.Receive())) && user) {
      Tile tile;
      if (FAILED(MakeTile(account, oneTime, user.Get(), tile))) MakePlainTile(&account, user.Get(), tile);
      if (tile) m_tiles.push_back(std::move(tile));
      continue;
    }
    if (options != CPAO_NONE) {
      missing = true;
      Tile tile;
      if (!missingAdded && SUCCEEDED(MakeTile(account, oneTime, nullptr, tile))) {
        m_tiles.push_back(std::move(tile));
        missingAdded = true;
      }
    }
    if (m_scenario == CPUS_UNLOCK_WORKSTATION && !switchToOtherUser) {
      switchToOtherUser = SignInValueOf(account, otherUser);
    }
  }
  if (options != CPAO_NONE && missing && !missingAdded) {
    Tile tile;
    if (SUCCEEDED(MakePlainTile(nullptr, nullptr, tile))) m_tiles.push_back(std::move(tile));
  }
  if (switchToOtherUser) SwitchToOneTimeSignIn(otherUser);
  return m_tiles.empty() ? E_UNEXPECTED : S_OK;
}

bool CCredentialProviderImpl::SignInValueOf(const Account& account, OneTimeData& value) {
  value.Clear();
  if (m_rescueThread) return false;
  if (SameAccountName(m_lastAnswer.GetAccount(), account.name)) {
    value.account = Text::MultiByteToWide(account.name);
    value.valueKind = m_lastAnswer.GetMode();
    value.password = m_lastAnswer.GetPassword();
    if (IsValidEntryIndex(account, m_lastAnswer.GetUserValue())) {
      value.keys = account.authData[static_cast<std::size_t>(m_lastAnswer.GetUserValue())].keys;
    }
    return true;
  }
  ICore* const core = Core();
  std::int64_t index = -1;
  std::int32_t dialogKind = 0;
  if (core == nullptr || core->FindAuthData(account, index, dialogKind) != 1 || !IsValidEntryIndex(account, index)) {
    return false;
  }
  const Quorvel::SignIn::Account::CAuthData& entry = account.authData[static_cast<std::size_t>(index)];
  if (!Quorvel::Setting::V2::HasStoredPassword(entry.password)) return false;
  value.account = Text::MultiByteToWide(account.name);
  value.valueKind = 0;
  value.password = entry.password;
  value.keys = entry.keys;
  return true;
}

void CCredentialProviderImpl::SwitchToOneTimeSignIn(const OneTimeData& value) {
  StopInputPasswordDlgThread();
  StopRescueDlgThread();
  ICore* const core = Core();
  if (core == nullptr) return;
  // The session is disconnected only once the record is on disk, and a record is never left
  // behind a switch that did not happen.
  if (core->SaveOneTimeData(value) != 1) return;
  if (Accounts::DisconnectCurrentSession(*Platform().accounts) != 1) core->DeleteOneTimeData();
}

}  // namespace CredentialProvider
