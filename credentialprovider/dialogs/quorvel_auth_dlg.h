// The authentication dialog (112) behind the rescue dialog's Settings button: it lets the user
// through to the sign-in options when a registered key is plugged in, at once or while the
// dialog is open, or when the product's lock password is typed.
//
// It runs on the rescue dialog's thread. The core's events reach it only through a relay that
// posts to its window, so an event fired while the dialog goes away never reaches it.
#pragma once

#include <windows.h>

#include "credentialprovider/core/core.h"
#include "credentialprovider/dialogs/core_event_relay.h"
#include "foundation/secureedit/secure_edit.h"
#include "framework/dialog.h"

namespace CredentialProvider {

class CQuorvelAuthDlg : public Framework::CDialog {
 public:
  // Posted by the relay: the present keys changed; the session was disconnected.
  static constexpr UINT kUsbChanged = WM_APP + 1;
  static constexpr UINT kSessionDisconnected = WM_APP + 2;

  CQuorvelAuthDlg(ICore& core, HWND parent) noexcept;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(Framework::CDataExchange& dx) override;
  void OnOK() override;
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  // The core's answer for the password in the edit, or for none when the edit is empty.
  int AuthorizeTypedPassword();

  ICore& m_core;
  // The typed password lives only here.
  CSecureEdit m_password;
  CCoreEventSubscription m_events;
};

}  // namespace CredentialProvider
