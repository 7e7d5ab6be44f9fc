// The sign-in options dialog (113), opened after the authentication dialog let the user
// through: whether other sign-in methods (password alone, PIN and the like) are forbidden.
#pragma once

#include <windows.h>

#include "credentialprovider/core/core.h"
#include "framework/dialog.h"

namespace CredentialProvider {

class CQuorvelSignInSettingDlg : public Framework::CDialog {
 public:
  // Takes the core's sign-in values as they are now.
  CQuorvelSignInSettingDlg(ICore& core, HWND parent);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(Framework::CDataExchange& dx) override;
  // Saves only a change, and stays open with a message when the save fails.
  void OnOK() override;

 private:
  ICore& m_core;
  // The values the dialog shows; the core changes only what differs from them.
  ICore::SignInData m_started;
  int m_signInCheck = 0;
  int m_forbidOtherCheck = 0;
};

}  // namespace CredentialProvider
