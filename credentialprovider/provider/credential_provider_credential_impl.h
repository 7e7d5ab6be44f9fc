// One tile of the sign-in or unlock screen. It shows five fields, tells the logon UI whether it
// signs in by itself, checks the keys again before it hands over a stored or typed password
// packed for the "Negotiate" package, and turns the result of the sign-in into a status text,
// a record of the last sign-in, a stored password or a new password dialog.
//
// The provider makes every tile and sets it up once; then only the logon UI calls it, on its
// own thread. A tile reaches its provider through the provider's link and the core through the
// application object, so it outlives both safely.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "credentialprovider/core/core.h"
#include "credentialprovider/interfaces/credential_provider_interfaces.h"
#include "credentialprovider/provider/tile_owner.h"
#include "foundation/secure/password_buffer.h"
#include "framework/com/com_object.h"
#include "framework/com/com_ptr.h"
#include "productdata/protocol/input_password_value.h"

namespace CredentialProvider {

class CCredentialProviderCredentialImpl : public ICredentialProviderCredential2,
                                          public ICredentialProviderCredentialWithFieldOptions {
 public:
  using Interfaces =
      Framework::InterfaceMap<Framework::Implements<ICredentialProviderCredential, ICredentialProviderCredential2>,
                              Framework::Implements<ICredentialProviderCredential2>,
                              Framework::Implements<ICredentialProviderCredentialWithFieldOptions>>;
  using Account = ICore::Account;
  using OneTimeData = ICore::OneTimeData;
  using SignInValue = Quorvel::CredentialProviderUICommand::CInputPasswordValue;

  // What every set-up needs to know of the provider.
  struct CSetUpContext {
    CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario = CPUS_INVALID;
    TileOwnerLink link;
    // The logon UI's object for the account, when its user array holds one.
    ICredentialProviderUser* user = nullptr;
    // Whether the provider works with a user array: the logon UI then shows the user's own
    // name and picture, and the tile shows no title of its own.
    bool userArray = false;
  };

  CCredentialProviderCredentialImpl();
  virtual ~CCredentialProviderCredentialImpl();

  // The four set-ups, one of them once right after creation. Without a user object the names
  // come from the account data. A failure leaves the tile without names and fields; the
  // provider drops it.
  // A tile that does not sign in by itself, for an account or for none.
  HRESULT SetUpPlain(const CSetUpContext& context, const Account* account);
  // The answer of the provider's last dialog.
  HRESULT SetUpAnswer(const CSetUpContext& context, const Account& account, const SignInValue& answer);
  // The stored password of the account's auth entry `entryIndex`, whose keys are plugged in.
  HRESULT SetUpStored(const CSetUpContext& context, const Account& account, std::int64_t entryIndex);
  // The sign-in value the one-time record carried over from a session switch.
  HRESULT SetUpOneTime(const CSetUpContext& context, const Account& account, const OneTimeData& record);

  // For the provider's choice of the default tile.
  bool AutoSubmit() const noexcept { return m_autoSubmit == 1; }
  // Whether the tile is for the account of that name: its key in the settings (the SID text of
  // a local account), or the qualified name the tile signs in with.
  bool IsForAccountName(const std::string& accountName) const;

  // ICredentialProviderCredential.
  HRESULT STDMETHODCALLTYPE Advise(ICredentialProviderCredentialEvents* events) override;
  HRESULT STDMETHODCALLTYPE UnAdvise() override;
  HRESULT STDMETHODCALLTYPE SetSelected(BOOL* autoLogon) override;
  HRESULT STDMETHODCALLTYPE SetDeselected() override;
  HRESULT STDMETHODCALLTYPE GetFieldState(DWORD fieldId, CREDENTIAL_PROVIDER_FIELD_STATE* state,
                                          CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE* interactiveState) override;
  HRESULT STDMETHODCALLTYPE GetStringValue(DWORD fieldId, LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE GetBitmapValue(DWORD fieldId, HBITMAP* bitmap) override;
  HRESULT STDMETHODCALLTYPE GetCheckboxValue(DWORD fieldId, BOOL* checked, LPWSTR* label) override;
  HRESULT STDMETHODCALLTYPE GetSubmitButtonValue(DWORD fieldId, DWORD* adjacentTo) override;
  HRESULT STDMETHODCALLTYPE GetComboBoxValueCount(DWORD fieldId, DWORD* count, DWORD* selectedItem) override;
  HRESULT STDMETHODCALLTYPE GetComboBoxValueAt(DWORD fieldId, DWORD item, LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE SetStringValue(DWORD fieldId, LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE SetCheckboxValue(DWORD fieldId, BOOL checked) override;
  HRESULT STDMETHODCALLTYPE SetComboBoxSelectedValue(DWORD fieldId, DWORD selectedItem) override;
  HRESULT STDMETHODCALLTYPE CommandLinkClicked(DWORD fieldId) override;
  HRESULT STDMETHODCALLTYPE GetSerialization(CREDENTIAL_PROVIDER_GET_SERIALIZATION_RESPONSE* response,
                                             CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* serialization,
                                             LPWSTR* statusText, CREDENTIAL_PROVIDER_STATUS_ICON* statusIcon) override;
  HRESULT STDMETHODCALLTYPE ReportResult(NTSTATUS status, NTSTATUS subStatus, LPWSTR* statusText,
                                         CREDENTIAL_PROVIDER_STATUS_ICON* statusIcon) override;
  // ICredentialProviderCredential2.
  HRESULT STDMETHODCALLTYPE GetUserSid(LPWSTR* sid) override;
  // ICredentialProviderCredentialWithFieldOptions.
  HRESULT STDMETHODCALLTYPE GetFieldOptions(DWORD fieldId,
                                            CREDENTIAL_PROVIDER_CREDENTIAL_FIELD_OPTIONS* options) override;

 private:
  struct CField {
    CREDENTIAL_PROVIDER_FIELD_STATE state = CPFS_HIDDEN;
    CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE interactiveState = CPFIS_NONE;
    std::u16string value;  // empty: no value
  };

  // What every set-up does: the names and fields, then what the tile signs in with.
  HRESULT SetUp(const CSetUpContext& context, const Account* account, const SignInValue& value, std::int64_t entryIndex,
                std::int32_t autoSubmit);
  // The names and fields, by where they come from; E_FAIL (or the user object's failure)
  // leaves neither.
  HRESULT SetUpNames(const CSetUpContext& context, const Account* account);
  HRESULT NamesFromUser(ICredentialProviderUser& user);
  HRESULT NamesFromAccountData(const Account* account);
  void NamesWithTitle(const Account* account);
  void SetUpFields();
  void Forget() noexcept;

  // The password to hand over for the sign-in value, after checking the keys again; a check
  // that fails gives the status text to show.
  bool TakePasswordToSignIn(Secure::STL::WString& password, UINT& failureText);
  void RestartAfterFailure();
  void ForgetPasswordToStore() noexcept;

  TileOwnerLink m_link;
  Framework::CComPtr<ICredentialProviderCredentialEvents> m_events;
  Framework::CComPtr<ICredentialProviderCredentialEvents2> m_events2;
  std::vector<CField> m_fields;
  CREDENTIAL_PROVIDER_USAGE_SCENARIO m_scenario = CPUS_INVALID;
  Account m_account;
  std::int64_t m_entryIndex = -1;
  std::int32_t m_autoSubmit = 0;
  std::int32_t m_localAccount = 1;
  std::u16string m_sid;            // empty: none
  std::u16string m_qualifiedName;  // domain, a backslash, user name; empty: none
  // A typed password that is stored in the settings once the sign-in worked; from
  // GetSerialization to ReportResult only.
  Secure::CPasswordBuffer m_passwordToStore;
  bool m_hasPasswordToStore = false;
  std::int32_t m_passwordToStoreFlag = 0;
  SignInValue m_signInValue;
  std::int32_t m_reprompt = 0;
  NTSTATUS m_status = 0;
  NTSTATUS m_subStatus = 0;
};

using CCredentialObject = Framework::CComObject<CCredentialProviderCredentialImpl>;

}  // namespace CredentialProvider
