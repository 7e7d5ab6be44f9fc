#include "testing/providertestbuild/test_platform_export.h"

#include <type_traits>

extern "C" HRESULT STDAPICALLTYPE SetUpTestPlatform(const CredentialProvider::CPlatform* platform) {
  if (platform == nullptr) return E_POINTER;
  CredentialProvider::CPlatform& current = CredentialProvider::Platform();
  if (platform->accounts != nullptr) current.accounts = platform->accounts;
  if (platform->logon != nullptr) current.logon = platform->logon;
  if (platform->usbDevices != nullptr) current.usbDevices = platform->usbDevices;
  if (platform->sessionNotification != nullptr) current.sessionNotification = platform->sessionNotification;
  if (platform->termService != nullptr) current.termService = platform->termService;
  if (platform->windowsVersion != nullptr) current.windowsVersion = platform->windowsVersion;
  if (platform->windowHooks != nullptr) current.windowHooks = platform->windowHooks;
  if (platform->dialogThreads != nullptr) current.dialogThreads = platform->dialogThreads;
  return S_OK;
}

// The export's type is the one the test programs call it through.
static_assert(std::is_same_v<decltype(&SetUpTestPlatform), Testing::SetUpTestPlatformFunction>);
