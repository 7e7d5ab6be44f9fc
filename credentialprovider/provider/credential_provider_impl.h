// The provider object that the logon UI creates through the provider's class id. It decides
// which tiles exist at sign-in and at unlock, which one is the default and whether it signs in
// by itself, and it answers the core's events (keys plugged in or pulled, the session
// disconnected, the Ctrl+Shift+click gesture) and the answers of its two dialog threads.
//
// Everything it owns is touched on the logon UI's thread only. The dialog threads' listener
// calls only queue a copy of what they say and wake that thread through a window of the
// provider's; the provider starts and ends the threads itself, from that thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "credentialprovider/core/core.h"
#include "credentialprovider/dialogs/input_password_dlg_thread.h"
#include "credentialprovider/dialogs/rescue_dlg_thread.h"
#include "credentialprovider/dialogs/wake_up_window.h"
#include "credentialprovider/interfaces/credential_provider_interfaces.h"
#include "credentialprovider/provider/credential_provider_credential_impl.h"
#include "credentialprovider/provider/dialog_event_queue.h"
#include "credentialprovider/provider/dialog_threads.h"
#include "credentialprovider/provider/tile_owner.h"
#include "framework/com/com_object.h"
#include "framework/com/com_ptr.h"
#include "productdata/protocol/input_password_param.h"
#include "productdata/protocol/input_password_value.h"

namespace CredentialProvider {

// The two dialog threads' listener interfaces have operations of the same names; this gives
// each thread's calls the thread's source, so that one object can listen to both.
template <class Listener, CDialogEventQueue::Source kSource>
class CDialogThreadListener : public Listener {
 public:
  void OnExit() final { OnDialogThreadExit(kSource); }
  void OnInputPassword(const Quorvel::CredentialProviderUICommand::CInputPasswordValue& value) final {
    OnDialogThreadValue(kSource, value);
  }

 protected:
  virtual void OnDialogThreadExit(CDialogEventQueue::Source source) noexcept = 0;
  virtual void OnDialogThreadValue(CDialogEventQueue::Source source,
                                   const Quorvel::CredentialProviderUICommand::CInputPasswordValue& value) noexcept = 0;
};

class CCredentialProviderImpl
    : public ICredentialProvider,
      public ICredentialProviderSetUserArray,
      public ICoreEventListener,
      public CDialogThreadListener<IInputPasswordDlgThreadEventListener, CDialogEventQueue::Source::kPasswordDialog>,
      public CDialogThreadListener<IRescueDlgThreadEventListener, CDialogEventQueue::Source::kRescueDialog>,
      private ITileOwner {
 public:
  using Interfaces = Framework::InterfaceMap<Framework::Implements<ICredentialProvider>,
                                             Framework::Implements<ICredentialProviderSetUserArray>>;
  using Account = ICore::Account;
  using AccountList = ICore::AccountList;
  using OneTimeData = ICore::OneTimeData;
  using InputPasswordParam = Quorvel::CredentialProviderUICommand::CInputPasswordParam;
  using InputPasswordValue = Quorvel::CredentialProviderUICommand::CInputPasswordValue;

  CCredentialProviderImpl() noexcept;
  virtual ~CCredentialProviderImpl();

  // The core, made and initialised once per process; E_FAIL when that failed.
  HRESULT FinalConstruct();
  // Leaves the core's listeners and ends both dialog threads.
  void FinalRelease();

  // ICredentialProvider.
  HRESULT STDMETHODCALLTYPE SetUsageScenario(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE
  SetSerialization(const CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* serialization) override;
  HRESULT STDMETHODCALLTYPE Advise(ICredentialProviderEvents* events, UINT_PTR adviseContext) override;
  HRESULT STDMETHODCALLTYPE UnAdvise() override;
  HRESULT STDMETHODCALLTYPE GetFieldDescriptorCount(DWORD* count) override;
  HRESULT STDMETHODCALLTYPE GetFieldDescriptorAt(DWORD index,
                                                 CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR** descriptor) override;
  HRESULT STDMETHODCALLTYPE GetCredentialCount(DWORD* count, DWORD* defaultIndex, BOOL* autoLogonWithDefault) override;
  HRESULT STDMETHODCALLTYPE GetCredentialAt(DWORD index, ICredentialProviderCredential** credential) override;

  // ICredentialProviderSetUserArray.
  HRESULT STDMETHODCALLTYPE SetUserArray(ICredentialProviderUserArray* users) override;

  // ICoreEventListener, on the logon UI's thread.
  void OnMouseLButtonDownControlShift() override;
  void OnUsbChange() override;
  void OnEnableChange(const int* enabled) override;

 private:
  using Tile = Framework::CComPtr<CCredentialObject>;
  using Source = CDialogEventQueue::Source;

  // The dialog threads' listeners, on their threads: both only queue what they heard.
  void OnDialogThreadExit(Source source) noexcept override;
  void OnDialogThreadValue(Source source, const InputPasswordValue& value) noexcept override;
  // What they queued, on the logon UI's thread.
  void TakeDialogEvents() noexcept;
  void OnDialogValue(Source source, const InputPasswordValue& value);
  // Whether an answer fits the request it answers.
  static bool AnswerFits(const InputPasswordParam& request, const InputPasswordValue& answer);

  // ITileOwner, and the provider's own use of the same operations.
  void ResetLastAnswer() override;
  void StopInputPasswordDlgThread() override;
  void StopRescueDlgThread() override;
  void StartInputPasswordDlgThread(const Account& account, std::int64_t entryIndex, std::int32_t dialogKind) override;
  void CredentialsChanged() override;
  void StartRescueDlgThread(const InputPasswordParam& request);
  IDialogThreadFactory& DialogThreads() noexcept;

  // The tiles (credential_provider_tiles.cpp).
  HRESULT EnumerateTiles();
  HRESULT EnumerateForLogon(const AccountList& accounts, const OneTimeData& oneTime);
  HRESULT EnumerateForUnlock(const AccountList& accounts, const OneTimeData& oneTime);
  HRESULT EnumerateWithUserArray(ICore& core, const AccountList& accounts, const OneTimeData& oneTime);
  // The tile an account gets by the last answer, a stored password whose keys were just
  // plugged in, or the one-time record; E_FAIL when none.
  HRESULT MakeTile(const Account& account, const OneTimeData& oneTime, ICredentialProviderUser* user, Tile& tile);
  HRESULT MakePlainTile(const Account* account, ICredentialProviderUser* user, Tile& tile);
  CCredentialProviderCredentialImpl::CSetUpContext SetUpContext(ICredentialProviderUser* user) const;
  // What a switch to another user's sign-in carries for the account; false when none.
  bool SignInValueOf(const Account& account, OneTimeData& value);
  // Writes the one-time record and disconnects the session, so that the next sign-in screen
  // offers the account's tile from it.
  void SwitchToOneTimeSignIn(const OneTimeData& value);
  void ReleaseTiles() noexcept;
  // The default tile among the first `count`: the one that signs in by itself, else the one
  // the open one-user request names, else the only tile of an unlock.
  void ChooseDefault(DWORD count, DWORD& defaultIndex, BOOL& autoLogon) const;

  ICore* Core() const noexcept;

  CREDENTIAL_PROVIDER_USAGE_SCENARIO m_scenario = CPUS_INVALID;
  std::int32_t m_rebuild = 0;
  Framework::CComPtr<ICredentialProviderEvents> m_events;
  UINT_PTR m_adviseContext = 0;
  Framework::CComPtr<ICredentialProviderUserArray> m_users;
  std::vector<Tile> m_tiles;
  std::unique_ptr<IDialogThread> m_passwordThread;
  // The password dialog's request, and the rescue dialog's: their answers must fit them.
  InputPasswordParam m_request;
  InputPasswordParam m_rescueRequest;
  InputPasswordValue m_lastAnswer;
  std::unique_ptr<IDialogThread> m_rescueThread;

  TileOwnerLink m_link;
  CDialogEventQueue m_dialogEvents;
  std::unique_ptr<CWakeUpWindow> m_wakeUp;
};

}  // namespace CredentialProvider
