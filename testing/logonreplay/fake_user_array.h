// The logon UI's user array and its users, as a test describes them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "credentialprovider/interfaces/credential_provider_interfaces.h"
#include "framework/com/com_object.h"

namespace LogonReplay {

struct CUserDescription {
  std::wstring sid;
  std::wstring qualifiedName;  // PKEY_Identity_QualifiedUserName
  bool local = true;           // else a Microsoft account
};

class CFakeUser : public ICredentialProviderUser {
 public:
  using Interfaces = Framework::InterfaceMap<Framework::Implements<ICredentialProviderUser>>;

  CUserDescription description;

  HRESULT STDMETHODCALLTYPE GetSid(LPWSTR* sid) override;
  HRESULT STDMETHODCALLTYPE GetProviderID(GUID* providerId) override;
  HRESULT STDMETHODCALLTYPE GetStringValue(REFPROPERTYKEY key, LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE GetValue(REFPROPERTYKEY key, PROPVARIANT* value) override;
};

class CFakeUserArray : public ICredentialProviderUserArray {
 public:
  using Interfaces = Framework::InterfaceMap<Framework::Implements<ICredentialProviderUserArray>>;

  // With a reference for each; released with the array.
  void Add(const CUserDescription& user);
  CREDENTIAL_PROVIDER_ACCOUNT_OPTIONS options = CPAO_NONE;

  HRESULT STDMETHODCALLTYPE SetProviderFilter(REFGUID provider) override;
  HRESULT STDMETHODCALLTYPE GetAccountOptions(CREDENTIAL_PROVIDER_ACCOUNT_OPTIONS* out) override;
  HRESULT STDMETHODCALLTYPE GetCount(DWORD* count) override;
  HRESULT STDMETHODCALLTYPE GetAt(DWORD index, ICredentialProviderUser** user) override;

 protected:
  ~CFakeUserArray();

 private:
  std::vector<CFakeUser*> m_users;
};

// A new array with a reference of the caller's.
CFakeUserArray* NewUserArray();

}  // namespace LogonReplay
