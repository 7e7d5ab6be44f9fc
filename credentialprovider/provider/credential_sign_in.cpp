// The tile's sign-in: selection, the serialization with the keys checked again, the result
// Windows reports, and the dialog that follows a failed sign-in.
#include "credentialprovider/logon/logon_serialization.h"
#include "credentialprovider/module/application_link.h"
#include "credentialprovider/platform/platform.h"
#include "credentialprovider/provider/credential_provider_credential_impl.h"
#include "credentialprovider/provider/tile_resources.h"
#include "credentialprovider/provider/tile_text.h"
#include "productdata/protocol/input_password_param.h"

namespace CredentialProvider {

namespace {

using Quorvel::CredentialProviderUICommand::kDialogFirstSignIn;
using Quorvel::CredentialProviderUICommand::kDialogKeyAndPassword;

constexpr NTSTATUS kLogonFailure = static_cast<NTSTATUS>(0xC000006D);
constexpr NTSTATUS kAccountRestriction = static_cast<NTSTATUS>(0xC000006E);
constexpr NTSTATUS kAccountDisabled = static_cast<NTSTATUS>(0xC0000072);

// Sign-in value kinds.
constexpr std::int32_t kStoredPassword = 0;
constexpr std::int32_t kTypedPassword = 1;
constexpr std::int32_t kKeyAndTypedPassword = 2;
constexpr std::int32_t kFirstSignIn = 3;

// An auth entry of kind 1 signs in with its stored password once one is stored.
constexpr std::int32_t kEntryWithStoredPassword = 1;

struct CStatusText {
  NTSTATUS status;
  NTSTATUS subStatus;
  UINT textId;
  CREDENTIAL_PROVIDER_STATUS_ICON icon;
};

// A typed password that Windows refused.
constexpr CStatusText kTypedPasswordTexts[] = {
    {kLogonFailure, 0, IDS_TYPED_PASSWORD_WRONG, CPSI_ERROR},
};
// Any sign-in with a key.
constexpr CStatusText kKeySignInTexts[] = {
    {kLogonFailure, 0, IDS_KEY_SIGN_IN_REFUSED, CPSI_ERROR},
    {kAccountRestriction, kAccountDisabled, IDS_ACCOUNT_DISABLED, CPSI_WARNING},
};

template <std::size_t N>
const CStatusText* FindText(const CStatusText (&table)[N], NTSTATUS status, NTSTATUS subStatus) {
  for (const CStatusText& entry : table) {
    if (entry.status == status && entry.subStatus == subStatus) return &entry;
  }
  return nullptr;
}

}  // namespace

HRESULT CCredentialProviderCredentialImpl::SetSelected(BOOL* autoLogon) {
  if (autoLogon == nullptr) return E_INVALIDARG;
  try {
    if (m_reprompt == 1) {
      RestartAfterFailure();
      *autoLogon = FALSE;
    } else {
      *autoLogon = m_autoSubmit == 1 ? TRUE : FALSE;
    }
    m_reprompt = 0;
    m_status = 0;
    m_subStatus = 0;
    return S_OK;
  } catch (...) {
    *autoLogon = FALSE;
    return E_UNEXPECTED;
  }
}

bool CCredentialProviderCredentialImpl::TakePasswordToSignIn(Secure::STL::WString& password, UINT& failureText) {
  failureText = IDS_TILE_UNKNOWN_ERROR;
  const std::int32_t kind = m_signInValue.GetMode();
  if (kind == kTypedPassword) {
    m_signInValue.GetPassword().Get(password);
    return true;
  }
  if (kind != kStoredPassword && kind != kKeyAndTypedPassword && kind != kFirstSignIn) return false;
  if (m_entryIndex < 0 || static_cast<std::uint64_t>(m_entryIndex) >= m_account.authData.size()) return false;
  const Quorvel::SignIn::Account::CAuthData& entry = m_account.authData[static_cast<std::size_t>(m_entryIndex)];
  ICore* const core = Application().Core();
  if (core == nullptr) return false;
  if (core->MatchRegisteredKeys(entry.keys) != 1) {
    failureText = IDS_KEY_OR_PASSWORD_WRONG;
    return false;
  }
  if (kind == kStoredPassword) {
    if (entry.kind != kEntryWithStoredPassword) return false;
    entry.password.Get(password);
    return true;
  }
  m_signInValue.GetPassword().Get(password);
  if (entry.kind == kEntryWithStoredPassword) {
    // Stored once Windows has taken it: on a first sign-in always, otherwise only in place of
    // a stored password that the user has changed.
    m_passwordToStore.Set({password.data(), password.size()});
    m_hasPasswordToStore = true;
    m_passwordToStoreFlag = kind == kKeyAndTypedPassword ? 1 : 0;
  }
  return true;
}

HRESULT CCredentialProviderCredentialImpl::GetSerialization(CREDENTIAL_PROVIDER_GET_SERIALIZATION_RESPONSE* response,
                                                            CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* serialization,
                                                            LPWSTR* statusText,
                                                            CREDENTIAL_PROVIDER_STATUS_ICON* statusIcon) {
  if (response == nullptr || serialization == nullptr || statusText == nullptr || statusIcon == nullptr) {
    return E_INVALIDARG;
  }
  *response = CPGSR_NO_CREDENTIAL_NOT_FINISHED;
  *serialization = CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION{};
  *statusText = nullptr;
  *statusIcon = CPSI_NONE;
  try {
    ForgetPasswordToStore();
    Secure::STL::WString password;
    UINT failureText = 0;
    if (!TakePasswordToSignIn(password, failureText)) {
      const HRESULT hr = CopyTextOut(TileText(failureText), statusText);
      if (FAILED(hr)) return hr;
      *statusIcon = CPSI_ERROR;
      m_reprompt = 1;
      m_status = -1;
      m_subStatus = -1;
      if (ICore* const core = Application().Core()) core->UpdateUsbLists();
      m_autoSubmit = 0;
      RestartAfterFailure();
      return S_OK;
    }
    const HRESULT hr =
        BuildLogonSerialization(reinterpret_cast<PCWSTR>(password.c_str()),
                                m_qualifiedName.empty() ? nullptr : reinterpret_cast<PCWSTR>(m_qualifiedName.c_str()),
                                m_scenario, m_localAccount, response, serialization, *Platform().logon);
    if (FAILED(hr)) ForgetPasswordToStore();
    return hr;
  } catch (...) {
    ForgetPasswordToStore();
    return E_UNEXPECTED;
  }
}

HRESULT CCredentialProviderCredentialImpl::ReportResult(NTSTATUS status, NTSTATUS subStatus, LPWSTR* statusText,
                                                        CREDENTIAL_PROVIDER_STATUS_ICON* statusIcon) {
  if (statusText == nullptr || statusIcon == nullptr) return E_INVALIDARG;
  *statusText = nullptr;
  *statusIcon = CPSI_NONE;
  try {
    const CStatusText* text = nullptr;
    if (m_signInValue.GetMode() == kTypedPassword) text = FindText(kTypedPasswordTexts, status, subStatus);
    if (text == nullptr) text = FindText(kKeySignInTexts, status, subStatus);
    if (text != nullptr) {
      const HRESULT hr = CopyTextOut(TileText(text->textId), statusText);
      if (SUCCEEDED(hr)) *statusIcon = text->icon;
    }

    ICore* const core = Application().Core();
    if (status < 0 || subStatus < 0) {
      m_status = status;
      m_subStatus = subStatus;
      m_reprompt = 1;
      // The answer Windows just refused must never be submitted again by itself: a rebuild
      // before the next selection would make its tile again from the provider's last answer.
      if (m_signInValue.GetMode() != kStoredPassword) {
        if (ITileOwner* owner = m_link ? m_link->Owner() : nullptr) owner->ResetLastAnswer();
      }
    } else {
      if (m_entryIndex != -1 && core != nullptr) {
        core->RecordLastSignIn(m_account, m_entryIndex);
        if (!m_account.name.empty() && m_hasPasswordToStore) {
          core->UpdateStoredPassword(m_account, m_entryIndex, m_passwordToStore, m_passwordToStoreFlag);
        }
      }
      m_status = 0;
      m_subStatus = 0;
      m_reprompt = 0;
    }
    ForgetPasswordToStore();
    if (core != nullptr) core->UpdateUsbLists();
    m_autoSubmit = 0;
    return S_OK;
  } catch (...) {
    ForgetPasswordToStore();
    return E_UNEXPECTED;
  }
}

void CCredentialProviderCredentialImpl::RestartAfterFailure() {
  std::int32_t dialogKind = 0;
  if (m_status == kLogonFailure && m_subStatus >= 0 && m_entryIndex != -1) {
    const std::int32_t kind = m_signInValue.GetMode();
    if (kind == kStoredPassword || kind == kKeyAndTypedPassword) dialogKind = kDialogKeyAndPassword;
    if (kind == kFirstSignIn) dialogKind = kDialogFirstSignIn;
  }
  ITileOwner* const owner = m_link ? m_link->Owner() : nullptr;
  if (owner == nullptr) return;  // the provider has gone, and with it its dialogs
  owner->ResetLastAnswer();
  owner->StopInputPasswordDlgThread();
  owner->StopRescueDlgThread();
  if (dialogKind != 0) owner->StartInputPasswordDlgThread(m_account, m_entryIndex, dialogKind);
  owner->CredentialsChanged();
}

void CCredentialProviderCredentialImpl::ForgetPasswordToStore() noexcept {
  // The sealed text is wiped as it is replaced.
  m_passwordToStore.Set({});
  m_hasPasswordToStore = false;
  m_passwordToStoreFlag = 0;
}

}  // namespace CredentialProvider
