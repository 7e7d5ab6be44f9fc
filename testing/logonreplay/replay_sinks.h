// The logon UI's side of the events: the sink a provider tells that its tiles changed, and the
// sink each tile may update its fields through. Both record what they were told, with the
// thread it came on.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "credentialprovider/interfaces/credential_provider_interfaces.h"
#include "framework/com/com_object.h"

namespace LogonReplay {

struct CCredentialsChangedCall {
  UINT_PTR context = 0;
  DWORD thread = 0;
};

class CProviderEventsSink : public ICredentialProviderEvents {
 public:
  using Interfaces = Framework::InterfaceMap<Framework::Implements<ICredentialProviderEvents>>;

  HRESULT STDMETHODCALLTYPE CredentialsChanged(UINT_PTR context) override;

  std::vector<CCredentialsChangedCall> calls;
};

// One update a tile made of its own fields, as "<operation> <field> <text or number>".
class CCredentialEventsSink : public ICredentialProviderCredentialEvents2 {
 public:
  using Interfaces = Framework::InterfaceMap<
      Framework::Implements<ICredentialProviderCredentialEvents, ICredentialProviderCredentialEvents2>,
      Framework::Implements<ICredentialProviderCredentialEvents2>>;

  // The window a tile may show its own windows over (OnCreatingWindow).
  HWND window = nullptr;
  std::vector<std::string> updates;
  std::vector<DWORD> threads;

  HRESULT STDMETHODCALLTYPE SetFieldState(ICredentialProviderCredential*, DWORD fieldId,
                                          CREDENTIAL_PROVIDER_FIELD_STATE state) override;
  HRESULT STDMETHODCALLTYPE SetFieldInteractiveState(ICredentialProviderCredential*, DWORD fieldId,
                                                     CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE state) override;
  HRESULT STDMETHODCALLTYPE SetFieldString(ICredentialProviderCredential*, DWORD fieldId, LPCWSTR text) override;
  HRESULT STDMETHODCALLTYPE SetFieldCheckbox(ICredentialProviderCredential*, DWORD fieldId, BOOL checked,
                                             LPCWSTR label) override;
  HRESULT STDMETHODCALLTYPE SetFieldBitmap(ICredentialProviderCredential*, DWORD fieldId, HBITMAP bitmap) override;
  HRESULT STDMETHODCALLTYPE SetFieldComboBoxSelectedItem(ICredentialProviderCredential*, DWORD fieldId,
                                                         DWORD item) override;
  HRESULT STDMETHODCALLTYPE DeleteFieldComboBoxItem(ICredentialProviderCredential*, DWORD fieldId, DWORD item) override;
  HRESULT STDMETHODCALLTYPE AppendFieldComboBoxItem(ICredentialProviderCredential*, DWORD fieldId,
                                                    LPCWSTR item) override;
  HRESULT STDMETHODCALLTYPE SetFieldSubmitButton(ICredentialProviderCredential*, DWORD fieldId,
                                                 DWORD adjacentTo) override;
  HRESULT STDMETHODCALLTYPE OnCreatingWindow(HWND* out) override;
  HRESULT STDMETHODCALLTYPE BeginFieldUpdates() override;
  HRESULT STDMETHODCALLTYPE EndFieldUpdates() override;
  HRESULT STDMETHODCALLTYPE SetFieldOptions(ICredentialProviderCredential*, DWORD fieldId,
                                            CREDENTIAL_PROVIDER_CREDENTIAL_FIELD_OPTIONS options) override;

 private:
  HRESULT Record(const char* operation, DWORD fieldId, const std::string& what);
};

}  // namespace LogonReplay
