// The provider's core: the one object of the DLL that owns the settings, the data files'
// managers, the lists of plugged-in keys, the one-time record, the session window and the key
// watching, and that tells its listeners (the provider objects and the authentication dialog)
// about key changes, session connection changes and the Ctrl+Shift+click gesture.
//
// Everything runs on the logon UI's thread (the thread that made the core, its owner thread)
// unless an operation says otherwise.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "credentialprovider/agentlink/cp_ui_manager.h"
#include "credentialprovider/interfaces/credential_provider_interfaces.h"
#include "foundation/object/object.h"
#include "foundation/secure/password_buffer.h"
#include "productdata/keys/usb_info_data_list.h"
#include "productdata/protocol/input_password_param.h"
#include "productdata/settings/settings_data.h"
#include "productdata/signin/account_data.h"
#include "productdata/signin/onetime_record.h"

namespace CredentialProvider {

// The core's failure; 0x80000000 is the general one.
class CException {
 public:
  static constexpr int kGeneral = static_cast<int>(0x80000000);

  explicit CException(int code = kGeneral) noexcept : m_code(code) {}
  virtual ~CException() = default;
  int GetCode() const noexcept { return m_code; }

 private:
  int m_code;
};

// Every event reaches its listeners on the core's owner thread. A listener that lives on another
// thread must only post from its operations: its thread may be inside RemoveEventListener,
// which waits for the owner thread to leave that listener's call.
class ICoreEventListener {
 public:
  virtual ~ICoreEventListener() = default;
  virtual void OnMouseLButtonDownControlShift() = 0;
  // The set of present keys changed.
  virtual void OnUsbChange() = 0;
  // `enabled` is 1 while the session is connected, 0 after a disconnect; valid during the call.
  virtual void OnEnableChange(const int* enabled) = 0;
};

class ICore : public virtual Object::IObject {
 public:
  using Account = Quorvel::SignIn::Account::CData;
  using AccountList = std::vector<Account>;
  using OneTimeData = Quorvel::SignIn::OneTimeAuth::V1::CData;
  using SignInData = Quorvel::Setting::V2::CSignInData;
  using InputPasswordParam = Quorvel::CredentialProviderUICommand::CInputPasswordParam;

  // Throws CException (0x80000000) when the machine record cannot be read, and only then.
  virtual void Initialize() = 0;
  // Lets go of everything, without waiting for any thread and without touching a window of
  // another thread; also at the DLL's unload. The core neither initialises nor ends COM.
  virtual void Finalize() = 0;

  // The three sign-in integers of the working settings. Any thread.
  virtual void GetSignInData(SignInData& out) = 0;
  // Applies to a freshly read setting.dat each integer in which `wanted` differs from
  // `started` (the values the caller showed), and saves it when that changed anything. 1 when
  // nothing needed saving or the save worked, else 0. Any thread.
  virtual int SetSignInData(const SignInData& started, const SignInData& wanted) = 0;

  // The accounts that the enabled key entries name and that can sign in on this PC, in
  // ascending order of their keys; empty while key sign-in is off.
  virtual void GetAccountList(AccountList& accounts) = 0;
  // Takes the enumerator's device list now, without telling anyone.
  virtual void UpdateUsbLists() = 0;
  // Stores a typed password in the key entry behind the account's auth entry `index`; with
  // `onlyReplace` 1 only where a password is stored already. 1 when done or nothing to do.
  virtual int UpdateStoredPassword(const Account& account, std::int64_t index, const Secure::CPasswordBuffer& password,
                                   int onlyReplace) = 0;

  // The mouse hook's view of a message: code, message id and the hook's data.
  virtual void OnMouseHook(int code, WPARAM message, LPARAM data) = 0;
  // 1 when the listener is held (once, however often it is added) and key watching runs, 0
  // otherwise. Any thread; off the owner thread it only adds while watching runs.
  virtual int AddEventListener(ICoreEventListener* listener) = 0;
  // Always 1. Any thread; off the owner thread it returns once the owner thread is not inside
  // a call of that listener. The last removal stops watching and ends the core's windows.
  virtual int RemoveEventListener(ICoreEventListener* listener) = 0;

  // A new link to the running session agents, or none. Any thread.
  virtual Object::CObject<ICPUIManager> CreateCPUIManager() = 0;

  // The logon UI's user object for the account (with a reference), or a failure when the
  // array holds none.
  virtual HRESULT FindCredentialProviderUser(ICredentialProviderUserArray* users, const Account& account,
                                             ICredentialProviderUser** user) = 0;
  // A request for one account: S_OK, or E_FAIL when the account has no display name. Any thread.
  virtual HRESULT BuildInputPasswordParam(const Account& account, std::int32_t mode, std::int64_t userValue,
                                          InputPasswordParam& param) = 0;
  // A mode-1 request listing every account with a display name; E_FAIL when none has one.
  virtual HRESULT BuildInputPasswordParamForAccounts(const AccountList& accounts, InputPasswordParam& param) = 0;
  // 1 when every key of the list is plugged in.
  virtual int MatchRegisteredKeys(const CUsbInfoDataList& keys) = 0;
  // 1 when an auth entry of kind 1 with a stored password has all its keys plugged in and one
  // of them newly inserted (its index in `index`, `dialogKind` 0). Otherwise 0, with the first
  // entry that needs a dialog: kind 3 for a kind-1 entry without a password, 2 for a kind-2
  // entry; -1 and 0 when none.
  virtual int FindAuthData(const Account& account, std::int64_t& index, std::int32_t& dialogKind) = 0;
  // FindAuthData over the accounts: the first found entry wins, else the first dialog.
  virtual int FindAccountAuthData(const AccountList& accounts, std::int64_t& accountIndex, std::int64_t& entryIndex,
                                  std::int32_t& dialogKind) = 0;
  // Each answers 1 or 0 and never throws for a missing account.
  virtual int GetAccountDisplayName(const Account& account, std::string& name) = 0;
  virtual int GetAccountQualifiedName(const Account& account, std::string& name) = 0;
  virtual int IsLocalAccount(const Account& account, int& isLocal) = 0;
  virtual int GetAccountSid(const Account& account, std::string& sid) = 0;
  // Whether the present keys or the typed password open the product's settings: 0 granted,
  // 1 refused with a password given, 2 refused without one. Any thread.
  virtual int AuthorizeSettingsAccess(const std::string* password) = 0;

  // The one-time record read at start; a second call gets an empty record.
  virtual void TakeOneTimeData(OneTimeData& data) = 0;
  virtual int SaveOneTimeData(const OneTimeData& data) = 0;
  virtual int DeleteOneTimeData() = 0;
  // The index of the account's auth entry whose keys equal the value's, when the value
  // carries what its kind needs and names the account; answers MatchRegisteredKeys of them.
  virtual int FindAuthDataIndex(const Account& account, const OneTimeData& value, std::int64_t& index) = 0;
  // Writes signIn.dat for the account's auth entry `index`.
  virtual void RecordLastSignIn(const Account& account, std::int64_t index) = 0;
  virtual int DeleteLastSignIn() = 0;

  // Whether a window or a thread of the core still exists: the DLL must stay loaded until none
  // does. Any thread.
  virtual bool HoldsWindowsOrThreads() = 0;
};

}  // namespace CredentialProvider
