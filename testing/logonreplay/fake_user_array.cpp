#include "testing/logonreplay/fake_user_array.h"

#include <propkey.h>
#include <shlwapi.h>

namespace LogonReplay {

// Any provider id other than the local users' stands for a connected (Microsoft) account.
static constexpr GUID kConnectedAccountProvider = {
    0x7d4a1c05, 0x1d2f, 0x4bfa, {0x8e, 0x15, 0x62, 0x6c, 0x31, 0x11, 0x74, 0x02}};

HRESULT CFakeUser::GetSid(LPWSTR* sid) {
  if (sid == nullptr) return E_POINTER;
  return ::SHStrDupW(description.sid.c_str(), sid);
}

HRESULT CFakeUser::GetProviderID(GUID* providerId) {
  if (providerId == nullptr) return E_POINTER;
  *providerId = description.local ? Identity_LocalUserProvider : kConnectedAccountProvider;
  return S_OK;
}

HRESULT CFakeUser::GetStringValue(REFPROPERTYKEY key, LPWSTR* value) {
  if (value == nullptr) return E_POINTER;
  *value = nullptr;
  if (!IsEqualPropertyKey(key, PKEY_Identity_QualifiedUserName)) return E_INVALIDARG;
  return ::SHStrDupW(description.qualifiedName.c_str(), value);
}

HRESULT CFakeUser::GetValue(REFPROPERTYKEY, PROPVARIANT*) { return E_NOTIMPL; }

CFakeUserArray* NewUserArray() { return new Framework::CComObject<CFakeUserArray>(); }

CFakeUserArray::~CFakeUserArray() {
  for (CFakeUser* user : m_users) user->Release();
}

void CFakeUserArray::Add(const CUserDescription& user) {
  auto* made = new Framework::CComObject<CFakeUser>();
  made->description = user;
  m_users.push_back(made);
}

HRESULT CFakeUserArray::SetProviderFilter(REFGUID) { return S_OK; }

HRESULT CFakeUserArray::GetAccountOptions(CREDENTIAL_PROVIDER_ACCOUNT_OPTIONS* out) {
  if (out == nullptr) return E_POINTER;
  *out = options;
  return S_OK;
}

HRESULT CFakeUserArray::GetCount(DWORD* count) {
  if (count == nullptr) return E_POINTER;
  *count = static_cast<DWORD>(m_users.size());
  return S_OK;
}

HRESULT CFakeUserArray::GetAt(DWORD index, ICredentialProviderUser** user) {
  if (user == nullptr) return E_POINTER;
  *user = nullptr;
  if (index >= m_users.size()) return E_INVALIDARG;
  m_users[index]->AddRef();
  *user = m_users[index];
  return S_OK;
}

}  // namespace LogonReplay
