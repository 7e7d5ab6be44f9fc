// The system services the provider's code reaches through narrow interfaces. The shipped DLL
// uses the real ones; the DLL's test build puts others in place before it hands out its first
// class object. Each member is set for the life of the process and never null, except where
// it says otherwise.
#pragma once

#include "credentialprovider/logon/logon_api.h"
#include "foundation/path/session_notification.h"
#include "credentialprovider/platform/window_hooks.h"
#include "credentialprovider/platform/windows_version.h"
#include "foundation/path/term_service.h"
#include "foundation/usb/device_io.h"
#include "productdata/accounts/account_api.h"

namespace CredentialProvider {

class IDialogThreadFactory;

struct CPlatform {
  Accounts::IAccountApi* accounts;
  // The LSA look-up, credential protection and packing.
  ILogonApi* logon;

  // The core's: the USB walk of the enumerator thread, the session window's notifications and
  // the Remote Desktop service it may wait for, the Windows version that decides how key
  // changes are taken, and the window hooks of the gesture and of key watching.
  USB::IDeviceIo* usbDevices;
  Path::ISessionNotification* sessionNotification;
  Path::ITermService* termService;
  IWindowsVersion* windowsVersion;
  IWindowHooks* windowHooks;

  // The provider's: where its password and rescue dialog threads come from; none for the
  // product's own (credentialprovider/provider/dialog_threads.h).
  IDialogThreadFactory* dialogThreads;
};

// The process's services: the real ones unless replaced.
CPlatform& Platform() noexcept;

}  // namespace CredentialProvider
