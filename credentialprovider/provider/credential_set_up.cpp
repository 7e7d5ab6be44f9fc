// The tile's set-ups: what it signs in with, and its names and fields from the logon UI's user
// object, from the account data, or with a title of its own.
#include <objbase.h>
#include <propkey.h>

#include "credentialprovider/module/application_link.h"
#include "credentialprovider/platform/platform.h"
#include "credentialprovider/provider/credential_provider_credential_impl.h"
#include "credentialprovider/provider/tile_fields.h"
#include "credentialprovider/provider/tile_resources.h"
#include "credentialprovider/provider/tile_text.h"
#include "foundation/text/codepage.h"
#include "framework/handle.h"
#include "productdata/accounts/accounts.h"
#include "productdata/signin/onetime_record.h"

namespace CredentialProvider {

namespace {

// A text the user object handed out, taken over.
std::u16string TakeText(LPWSTR text) {
  const Framework::CCoTaskMemory owner(text);
  return text != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

}  // namespace

HRESULT CCredentialProviderCredentialImpl::SetUpPlain(const CSetUpContext& context, const Account* account) {
  return SetUp(context, account, SignInValue(), -1, 0);
}

HRESULT CCredentialProviderCredentialImpl::SetUpAnswer(const CSetUpContext& context, const Account& account,
                                                       const SignInValue& answer) {
  return SetUp(context, &account, answer, answer.GetUserValue(), 1);
}

HRESULT CCredentialProviderCredentialImpl::SetUpStored(const CSetUpContext& context, const Account& account,
                                                       std::int64_t entryIndex) {
  // Kind 0: the entry's stored password.
  return SetUp(context, &account, SignInValue(), entryIndex, 1);
}

HRESULT CCredentialProviderCredentialImpl::SetUpOneTime(const CSetUpContext& context, const Account& account,
                                                        const OneTimeData& record) {
  try {
    ICore* const core = Application().Core();
    if (core == nullptr) return E_UNEXPECTED;
    // The record names the auth entry by its keys, which must be plugged in again; a typed
    // password alone (kind 1) needs no entry.
    std::int64_t index = -1;
    if (record.valueKind != 1 && core->FindAuthDataIndex(account, record, index) != 1) return E_FAIL;
    SignInValue value;
    if (record.valueKind != Quorvel::SignIn::OneTimeAuth::V1::kKeyListOnly) {
      value.SetMode(record.valueKind);
      value.SetAccount(Accounts::AccountNameToMultiByte(reinterpret_cast<LPCWSTR>(record.account.c_str())));
      Secure::STL::WString password;
      record.password.Get(password);
      value.SetPassword({password.data(), password.size()});
      value.SetUserValue(index);
    }
    return SetUp(context, &account, value, index, 1);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT CCredentialProviderCredentialImpl::SetUp(const CSetUpContext& context, const Account* account,
                                                 const SignInValue& value, std::int64_t entryIndex,
                                                 std::int32_t autoSubmit) {
  try {
    const HRESULT hr = SetUpNames(context, account);
    if (FAILED(hr)) return hr;
    m_signInValue = value;
    m_entryIndex = entryIndex;
    m_autoSubmit = autoSubmit;
    return S_OK;
  } catch (...) {
    Forget();
    return E_OUTOFMEMORY;
  }
}

HRESULT CCredentialProviderCredentialImpl::SetUpNames(const CSetUpContext& context, const Account* account) {
  m_link = context.link;
  m_scenario = context.scenario;
  m_account = account != nullptr ? *account : Account();
  HRESULT hr = S_OK;
  if (context.user != nullptr) {
    hr = NamesFromUser(*context.user);
  } else if (context.userArray) {
    hr = NamesFromAccountData(account);
  } else {
    NamesWithTitle(account);
  }
  if (FAILED(hr)) Forget();
  return hr;
}

HRESULT CCredentialProviderCredentialImpl::NamesFromUser(ICredentialProviderUser& user) {
  GUID provider = GUID_NULL;
  HRESULT hr = user.GetProviderID(&provider);
  if (FAILED(hr)) return hr;
  m_localAccount = ::IsEqualGUID(provider, Identity_LocalUserProvider) ? 1 : 0;
  LPWSTR text = nullptr;
  hr = user.GetStringValue(PKEY_Identity_QualifiedUserName, &text);
  m_qualifiedName = TakeText(text);
  if (FAILED(hr)) return hr;
  text = nullptr;
  hr = user.GetSid(&text);
  m_sid = TakeText(text);
  if (FAILED(hr)) return hr;
  // The logon UI shows the user's own name and picture: the title fields stay hidden.
  SetUpFields();
  return S_OK;
}

HRESULT CCredentialProviderCredentialImpl::NamesFromAccountData(const Account* account) {
  m_localAccount = 1;
  if (account != nullptr) {
    ICore* const core = Application().Core();
    std::string name;
    int local = 0;
    if (core == nullptr || core->GetAccountQualifiedName(*account, name) != 1 ||
        core->IsLocalAccount(*account, local) != 1) {
      return E_FAIL;
    }
    m_qualifiedName = Text::MultiByteToWide(name);
    m_localAccount = local;
  }
  SetUpFields();
  return S_OK;
}

void CCredentialProviderCredentialImpl::NamesWithTitle(const Account* account) {
  m_localAccount = 1;
  ICore* const core = Application().Core();
  std::string displayName;
  std::u16string status;
  if (account != nullptr && core != nullptr) {
    std::string name;
    if (core->GetAccountQualifiedName(*account, name) == 1) m_qualifiedName = Text::MultiByteToWide(name);
    if (m_scenario == CPUS_UNLOCK_WORKSTATION) {
      core->GetAccountDisplayName(*account, displayName);
      DWORD state = WTSDisconnected;
      if (Accounts::GetSessionUserName(nullptr, nullptr, &state, *Platform().accounts) == 1 && state == WTSActive) {
        status = TileText(IDS_SESSION_LOCKED);
      }
    }
  }
  SetUpFields();
  m_fields[TileFields::kUser].state = CPFS_DISPLAY_IN_BOTH;
  if (!displayName.empty()) {
    m_fields[TileFields::kStatus].state = CPFS_DISPLAY_IN_BOTH;
    m_fields[TileFields::kUser].value = Text::MultiByteToWide(displayName);
    m_fields[TileFields::kStatus].value = status;
  } else {
    m_fields[TileFields::kUser].value = TileText(IDS_PRODUCT_NAME);
  }
}

void CCredentialProviderCredentialImpl::SetUpFields() {
  m_fields.assign(TileFields::kCount, CField());
  for (DWORD id = 0; id < TileFields::kCount; ++id) {
    const TileFields::CDefinition& definition = TileFields::Definition(id);
    m_fields[id].state = definition.state;
    m_fields[id].interactiveState = CPFIS_NONE;
    if (definition.valueId != 0) m_fields[id].value = TileText(definition.valueId);
  }
}

void CCredentialProviderCredentialImpl::Forget() noexcept {
  m_fields.clear();
  m_sid.clear();
  m_qualifiedName.clear();
}

}  // namespace CredentialProvider
