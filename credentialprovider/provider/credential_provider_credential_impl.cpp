// The tile's fields and the methods of its interfaces that do not sign in.
#include "credentialprovider/provider/credential_provider_credential_impl.h"

#include "credentialprovider/module/application_link.h"
#include "credentialprovider/provider/tile_fields.h"
#include "credentialprovider/provider/tile_text.h"
#include "foundation/text/codepage.h"
#include "foundation/text/cp932.h"

namespace CredentialProvider {

CCredentialProviderCredentialImpl::CCredentialProviderCredentialImpl() = default;

CCredentialProviderCredentialImpl::~CCredentialProviderCredentialImpl() { ForgetPasswordToStore(); }

bool CCredentialProviderCredentialImpl::IsForAccountName(const std::string& accountName) const {
  if (accountName.empty()) return false;
  if (!m_account.name.empty() && Text::EqualsIgnoreCase(m_account.name, accountName)) return true;
  return !m_qualifiedName.empty() && Text::EqualsIgnoreCase(Text::WideToMultiByte(m_qualifiedName), accountName);
}

HRESULT CCredentialProviderCredentialImpl::Advise(ICredentialProviderCredentialEvents* events) {
  try {
    if (events == nullptr) return E_INVALIDARG;
    // A second Advise replaces the sinks of the first.
    const HRESULT second = m_events2.QueryFrom(events, IID_ICredentialProviderCredentialEvents2);
    const HRESULT first = m_events.QueryFrom(events, IID_ICredentialProviderCredentialEvents);
    if (FAILED(second) && FAILED(first)) return second;
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

HRESULT CCredentialProviderCredentialImpl::UnAdvise() {
  m_events2.Reset();
  m_events.Reset();
  return S_OK;
}

HRESULT CCredentialProviderCredentialImpl::SetDeselected() { return S_OK; }

HRESULT CCredentialProviderCredentialImpl::GetFieldState(
    DWORD fieldId, CREDENTIAL_PROVIDER_FIELD_STATE* state,
    CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE* interactiveState) {
  if (state == nullptr || interactiveState == nullptr || fieldId >= m_fields.size()) return E_INVALIDARG;
  *state = m_fields[fieldId].state;
  *interactiveState = m_fields[fieldId].interactiveState;
  return S_OK;
}

HRESULT CCredentialProviderCredentialImpl::GetStringValue(DWORD fieldId, LPWSTR* value) {
  if (value == nullptr || fieldId >= m_fields.size()) return E_INVALIDARG;
  return CopyTextOut(m_fields[fieldId].value, value);
}

HRESULT CCredentialProviderCredentialImpl::GetBitmapValue(DWORD fieldId, HBITMAP* bitmap) {
  if (bitmap == nullptr) return E_INVALIDARG;
  *bitmap = nullptr;
  if (fieldId != TileFields::kImage || fieldId >= m_fields.size() ||
      TileFields::Definition(fieldId).descriptor.cpft != CPFT_TILE_IMAGE) {
    return E_INVALIDARG;
  }
  try {
    // Never S_OK without a bitmap: the application object answers a failure then.
    return Application().LoadTileBitmap(bitmap);
  } catch (...) {
    return E_UNEXPECTED;
  }
}

HRESULT CCredentialProviderCredentialImpl::GetCheckboxValue(DWORD, BOOL*, LPWSTR*) { return E_NOTIMPL; }

HRESULT CCredentialProviderCredentialImpl::GetSubmitButtonValue(DWORD, DWORD*) { return E_NOTIMPL; }

HRESULT CCredentialProviderCredentialImpl::GetComboBoxValueCount(DWORD, DWORD*, DWORD*) { return E_NOTIMPL; }

HRESULT CCredentialProviderCredentialImpl::GetComboBoxValueAt(DWORD, DWORD, LPWSTR*) { return E_NOTIMPL; }

// Only edit and password fields take text, and the tile has neither.
HRESULT CCredentialProviderCredentialImpl::SetStringValue(DWORD, LPCWSTR) { return E_INVALIDARG; }

HRESULT CCredentialProviderCredentialImpl::SetCheckboxValue(DWORD, BOOL) { return E_NOTIMPL; }

HRESULT CCredentialProviderCredentialImpl::SetComboBoxSelectedValue(DWORD, DWORD) { return E_NOTIMPL; }

HRESULT CCredentialProviderCredentialImpl::CommandLinkClicked(DWORD) { return E_NOTIMPL; }

HRESULT CCredentialProviderCredentialImpl::GetUserSid(LPWSTR* sid) {
  if (sid == nullptr) return E_INVALIDARG;
  *sid = nullptr;
  if (m_sid.empty()) return S_FALSE;
  return CopyTextOut(m_sid, sid);
}

HRESULT CCredentialProviderCredentialImpl::GetFieldOptions(DWORD fieldId,
                                                           CREDENTIAL_PROVIDER_CREDENTIAL_FIELD_OPTIONS* options) {
  if (options == nullptr) return E_INVALIDARG;
  *options = fieldId == TileFields::kImage ? CPCFO_ENABLE_TOUCH_KEYBOARD_AUTO_INVOKE : CPCFO_NONE;
  return S_OK;
}

}  // namespace CredentialProvider
