// The provider's core as the DLL makes it: one per process, created by the application object
// on the logon UI's thread (the owner thread). Windows, the key watching and every event live
// on the owner thread; the dialog threads reach the settings and the key lists through the two
// count-one semaphores, settingsLock always before keyLock and never while keyLock is held.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "credentialprovider/core/core.h"
#include "credentialprovider/core/core_listeners.h"
#include "credentialprovider/core/core_message_wnd.h"
#include "credentialprovider/core/credential_provider_wnd.h"
#include "foundation/event/usb_change_receive_wnd.h"
#include "foundation/usb/enumerator_ui_thread.h"
#include "framework/hook_handle.h"
#include "framework/semaphore_lock.h"
#include "framework/timer_handle.h"
#include "productdata/auth/auth_manager.h"
#include "productdata/auth/signin_auth_manager.h"
#include "productdata/machineid/machine_id.h"
#include "productdata/settings/settings_manager.h"
#include "productdata/signin/onetime_manager.h"

namespace CredentialProvider {

class CCoreImpl final : public Object::CObjectWindowsImpl<ICore>,
                        public UI::IUsbEnumeratorTaskThreadChangeReceiveWndEventListener,
                        public ICredentialProviderWndEventListener,
                        private ICoreMessageHandler {
 public:
  class CEventMouseLButtonDownControlShift : public Event::CEvent<ICoreEventListener> {
   public:
    void Call(ICoreEventListener* listener) const override { listener->OnMouseLButtonDownControlShift(); }
  };
  class CEventUsbChange : public Event::CEvent<ICoreEventListener> {
   public:
    void Call(ICoreEventListener* listener) const override { listener->OnUsbChange(); }
  };
  class CEventEnableChange : public Event::CEvent<ICoreEventListener> {
   public:
    explicit CEventEnableChange(const int* enabled) noexcept : m_enabled(enabled) {}
    void Call(ICoreEventListener* listener) const override { listener->OnEnableChange(m_enabled); }

   private:
    const int* m_enabled;
  };

  // The key-change timer of the path on which the enumerator thread sends its notifications.
  static constexpr UINT_PTR kUsbChangeTimer = 1000;
  static constexpr UINT kUsbChangeDelayMs = 100;

  // On the thread that will own the core's windows. Throws when the system cannot make its
  // semaphores or the random key of a password buffer.
  CCoreImpl();
  ~CCoreImpl() override;

  // The one instance of the process, or none.
  static CCoreImpl* Instance() noexcept;

  // ICore.
  void Initialize() override;
  void Finalize() override;
  void GetSignInData(SignInData& out) override;
  int SetSignInData(const SignInData& started, const SignInData& wanted) override;
  void GetAccountList(AccountList& accounts) override;
  void UpdateUsbLists() override;
  int UpdateStoredPassword(const Account& account, std::int64_t index, const Secure::CPasswordBuffer& password,
                           int onlyReplace) override;
  void OnMouseHook(int code, WPARAM message, LPARAM data) override;
  int AddEventListener(ICoreEventListener* listener) override;
  int RemoveEventListener(ICoreEventListener* listener) override;
  Object::CObject<ICPUIManager> CreateCPUIManager() override;
  HRESULT FindCredentialProviderUser(ICredentialProviderUserArray* users, const Account& account,
                                     ICredentialProviderUser** user) override;
  HRESULT BuildInputPasswordParam(const Account& account, std::int32_t mode, std::int64_t userValue,
                                  InputPasswordParam& param) override;
  HRESULT BuildInputPasswordParamForAccounts(const AccountList& accounts, InputPasswordParam& param) override;
  int MatchRegisteredKeys(const CUsbInfoDataList& keys) override;
  int FindAuthData(const Account& account, std::int64_t& index, std::int32_t& dialogKind) override;
  int FindAccountAuthData(const AccountList& accounts, std::int64_t& accountIndex, std::int64_t& entryIndex,
                          std::int32_t& dialogKind) override;
  int GetAccountDisplayName(const Account& account, std::string& name) override;
  int GetAccountQualifiedName(const Account& account, std::string& name) override;
  int IsLocalAccount(const Account& account, int& isLocal) override;
  int GetAccountSid(const Account& account, std::string& sid) override;
  int AuthorizeSettingsAccess(const std::string* password) override;
  void TakeOneTimeData(OneTimeData& data) override;
  int SaveOneTimeData(const OneTimeData& data) override;
  int DeleteOneTimeData() override;
  int FindAuthDataIndex(const Account& account, const OneTimeData& value, std::int64_t& index) override;
  void RecordLastSignIn(const Account& account, std::int64_t index) override;
  int DeleteLastSignIn() override;
  bool HoldsWindowsOrThreads() override { return m_holdsWindowsOrThreads.load(); }

  // The session window's events.
  void OnSessionDisconnect(const DWORD* sessionId) override;
  void OnSessionConnect(const DWORD* sessionId) override;
  // The change window's event: the enumerator's device list changed.
  void OnUsbChange() override { OnUsbChanged(); }

  // On the owner thread, whoever still listens: what the removal of the last listener does
  // (the listeners let go, the windows destroyed, the enumerator thread ended and awaited).
  // Finalize never waits; this is for an owner that may.
  void StopEverything() noexcept { StopAll(false, true); }

  // What tests and diagnostics look at, on the owner thread.
  void GetKeyLists(CUsbInfoDataList& present, CUsbInfoDataList& inserted);
  HWND SessionWindow() const noexcept { return m_window != nullptr ? m_window->Handle() : nullptr; }
  HWND ChangeWindow() const noexcept { return m_changeWindow != nullptr ? m_changeWindow->Handle() : nullptr; }
  bool IsUsbChangeTimerRunning() const noexcept { return m_usbChangeTimer.IsValid(); }
  int Enabled() const noexcept { return m_enabled; }

 private:
  // The session window and the message window, when they are missing. Never throws.
  void CreateWindows() noexcept;
  // Empties the listener list (with onlyWhenUnlistened only when nobody was added meanwhile),
  // destroys the windows and stops key watching. With endThread the enumerator thread is ended
  // and awaited; without, a thread still running is let go of without waiting.
  void StopAll(bool onlyWhenUnlistened, bool endThread) noexcept;
  void PublishState() noexcept;

  // Key watching.
  bool StartUsbWatch() noexcept;
  void StopUsbWatch(bool endThread) noexcept;
  void RefreshUsbLists(int initial) noexcept;
  void OnUsbChanged();
  void OnUsbChangeTimer(HWND window, UINT message, UINT_PTR id);
  void OnHookedMessage(WPARAM removal, const MSG* message);
  void FireUsbChangeWhenEnabled();
  static void CALLBACK UsbChangeTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
  static LRESULT CALLBACK GetMessageHookProc(int code, WPARAM wParam, LPARAM lParam);

  // The start-up import under settingsLock; its failures leave the settings as loaded.
  void LoadSettingsAtStart();

  // ICoreMessageHandler: what other threads posted.
  void OnGesturePosted() override;
  void OnStopAllPosted() override;

  int m_enabled = 1;
  std::unique_ptr<Quorvel::Setting::V3::CData> m_settings;  // replaced whole, never half-copied
  Quorvel::Setting::CManager m_settingManager;
  Quorvel::SignIn::Auth::CManager m_keyMatcher;
  Quorvel::SignIn::OneTimeAuth::CIOManager m_oneTimeManager;
  Quorvel::Auth::CManager m_authManager;
  Quorvel::MachineID::CData m_machineRecord;  // the last-sign-in writer's copy

  CCredentialProviderWnd* m_window = nullptr;
  CCoreMessageWnd* m_messageWindow = nullptr;
  std::atomic<HWND> m_messageWindowHandle{nullptr};
  std::unique_ptr<Quorvel::USB::CEnumeratorUIThread> m_enumeratorThread;
  UI::CUsbEnumeratorTaskThreadChangeReceiveWnd* m_changeWindow = nullptr;
  bool m_changesPosted = true;  // the notification path chosen when the change window was made
  Framework::CWindowTimer m_usbChangeTimer;
  Framework::CHookHandle m_messageHook;
  CCoreListeners m_listeners;
  std::atomic<bool> m_holdsWindowsOrThreads{false};

  CUsbInfoDataList m_presentKeys;
  CUsbInfoDataList m_insertedKeys;
  OneTimeData m_oneTimeData;

  Framework::CSemaphore m_keyLock;
  Framework::CSemaphore m_settingsLock;
};

}  // namespace CredentialProvider
