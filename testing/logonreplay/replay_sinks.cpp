#include "testing/logonreplay/replay_sinks.h"

#include <string>

namespace LogonReplay {

namespace {

std::string Narrow(LPCWSTR text) {
  if (text == nullptr) return "(null)";
  std::string out;
  for (const wchar_t* p = text; *p != L'\0'; ++p) {
    out += *p < 0x80 ? static_cast<char>(*p) : '?';
  }
  return out;
}

}  // namespace

HRESULT CProviderEventsSink::CredentialsChanged(UINT_PTR context) {
  calls.push_back({context, ::GetCurrentThreadId()});
  return S_OK;
}

HRESULT CCredentialEventsSink::Record(const char* operation, DWORD fieldId, const std::string& what) {
  updates.push_back(std::string(operation) + " " + std::to_string(fieldId) + " " + what);
  threads.push_back(::GetCurrentThreadId());
  return S_OK;
}

HRESULT CCredentialEventsSink::SetFieldState(ICredentialProviderCredential*, DWORD fieldId,
                                             CREDENTIAL_PROVIDER_FIELD_STATE state) {
  return Record("state", fieldId, std::to_string(state));
}

HRESULT CCredentialEventsSink::SetFieldInteractiveState(ICredentialProviderCredential*, DWORD fieldId,
                                                        CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE state) {
  return Record("interactive", fieldId, std::to_string(state));
}

HRESULT CCredentialEventsSink::SetFieldString(ICredentialProviderCredential*, DWORD fieldId, LPCWSTR text) {
  return Record("string", fieldId, Narrow(text));
}

HRESULT CCredentialEventsSink::SetFieldCheckbox(ICredentialProviderCredential*, DWORD fieldId, BOOL checked, LPCWSTR) {
  return Record("checkbox", fieldId, std::to_string(checked));
}

HRESULT CCredentialEventsSink::SetFieldBitmap(ICredentialProviderCredential*, DWORD fieldId, HBITMAP) {
  return Record("bitmap", fieldId, "");
}

HRESULT CCredentialEventsSink::SetFieldComboBoxSelectedItem(ICredentialProviderCredential*, DWORD fieldId, DWORD item) {
  return Record("combo-select", fieldId, std::to_string(item));
}

HRESULT CCredentialEventsSink::DeleteFieldComboBoxItem(ICredentialProviderCredential*, DWORD fieldId, DWORD item) {
  return Record("combo-delete", fieldId, std::to_string(item));
}

HRESULT CCredentialEventsSink::AppendFieldComboBoxItem(ICredentialProviderCredential*, DWORD fieldId, LPCWSTR item) {
  return Record("combo-append", fieldId, Narrow(item));
}

HRESULT CCredentialEventsSink::SetFieldSubmitButton(ICredentialProviderCredential*, DWORD fieldId, DWORD adjacentTo) {
  return Record("submit", fieldId, std::to_string(adjacentTo));
}

HRESULT CCredentialEventsSink::OnCreatingWindow(HWND* out) {
  if (out == nullptr) return E_POINTER;
  *out = window;
  return window != nullptr ? S_OK : E_FAIL;
}

HRESULT CCredentialEventsSink::BeginFieldUpdates() { return Record("begin", 0, ""); }

HRESULT CCredentialEventsSink::EndFieldUpdates() { return Record("end", 0, ""); }

HRESULT CCredentialEventsSink::SetFieldOptions(ICredentialProviderCredential*, DWORD fieldId,
                                               CREDENTIAL_PROVIDER_CREDENTIAL_FIELD_OPTIONS options) {
  return Record("options", fieldId, std::to_string(options));
}

}  // namespace LogonReplay
