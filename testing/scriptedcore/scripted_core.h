// A provider core for the dialogs' tests: it answers the settings access and the sign-in
// values as the test sets them, records what the dialogs ask of it, keeps their listeners
// and fires its events from whichever thread the test chooses.
//
// Its listener list keeps the real core's promise to other threads: a removal returns only
// when the listener is not being called (a call of another listener does not hold it up).
// Events are fired from one thread at a time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "credentialprovider/core/core.h"

namespace Testing {

class CScriptedCore : public Object::CObjectWindowsImpl<CredentialProvider::ICore> {
 public:
  using Listener = CredentialProvider::ICoreEventListener;

  struct SignInWrite {
    SignInData started;
    SignInData wanted;
  };

  // What the test sets. AuthorizeSettingsAccess answers `authorize`, or `authorizeTyped` when
  // a password is given and that is set.
  std::atomic<int> authorize{2};
  std::optional<std::string> acceptedPassword;
  SignInData signIn;
  int setSignInResult = 1;
  std::function<Object::CObject<CredentialProvider::ICPUIManager>()> makeLink;

  // What the dialogs did. A password given to AuthorizeSettingsAccess is recorded as given;
  // none is recorded as nullopt.
  std::vector<std::optional<std::string>> Authorizations() const;
  std::vector<SignInWrite> SignInWrites() const;
  // How often the sign-in values were read (the sign-in options dialog reads them when made).
  int SignInReads() const;
  std::size_t ListenerCount() const;
  int AddedListeners() const;
  int RemovedListeners() const;

  // Fire on every listener, from the calling thread.
  void FireUsbChange();
  void FireEnableChange(int enabled);

  void Initialize() override {}
  void Finalize() override {}
  void GetSignInData(SignInData& out) override;
  int SetSignInData(const SignInData& started, const SignInData& wanted) override;
  void GetAccountList(AccountList& accounts) override { accounts.clear(); }
  void UpdateUsbLists() override {}
  int UpdateStoredPassword(const Account&, std::int64_t, const Secure::CPasswordBuffer&, int) override { return 0; }
  void OnMouseHook(int, WPARAM, LPARAM) override {}
  int AddEventListener(Listener* listener) override;
  int RemoveEventListener(Listener* listener) override;
  Object::CObject<CredentialProvider::ICPUIManager> CreateCPUIManager() override;
  HRESULT FindCredentialProviderUser(ICredentialProviderUserArray*, const Account&, ICredentialProviderUser**) override {
    return E_NOTIMPL;
  }
  HRESULT BuildInputPasswordParam(const Account&, std::int32_t, std::int64_t, InputPasswordParam&) override {
    return E_NOTIMPL;
  }
  HRESULT BuildInputPasswordParamForAccounts(const AccountList&, InputPasswordParam&) override { return E_NOTIMPL; }
  int MatchRegisteredKeys(const CUsbInfoDataList&) override { return 0; }
  int FindAuthData(const Account&, std::int64_t&, std::int32_t&) override { return 0; }
  int FindAccountAuthData(const AccountList&, std::int64_t&, std::int64_t&, std::int32_t&) override { return 0; }
  int GetAccountDisplayName(const Account&, std::string&) override { return 0; }
  int GetAccountQualifiedName(const Account&, std::string&) override { return 0; }
  int IsLocalAccount(const Account&, int&) override { return 0; }
  int GetAccountSid(const Account&, std::string&) override { return 0; }
  int AuthorizeSettingsAccess(const std::string* password) override;
  void TakeOneTimeData(OneTimeData&) override {}
  int SaveOneTimeData(const OneTimeData&) override { return 0; }
  int DeleteOneTimeData() override { return 0; }
  int FindAuthDataIndex(const Account&, const OneTimeData&, std::int64_t&) override { return 0; }
  void RecordLastSignIn(const Account&, std::int64_t) override {}
  int DeleteLastSignIn() override { return 0; }
  bool HoldsWindowsOrThreads() override { return false; }

 private:
  template <class Call>
  void Fire(Call call);

  mutable std::mutex m_lock;
  std::condition_variable m_callEnded;
  // The listener being called, and on which thread.
  Listener* m_calling = nullptr;
  std::thread::id m_callingThread;
  std::vector<Listener*> m_listeners;
  int m_added = 0;
  int m_removed = 0;
  int m_signInReads = 0;
  std::vector<std::optional<std::string>> m_authorizations;
  std::vector<SignInWrite> m_signInWrites;
};

}  // namespace Testing
