#include "credentialprovider/platform/windows_version.h"

#include <windows.h>

namespace CredentialProvider {

namespace {

class CSystemWindowsVersion final : public IWindowsVersion {
 public:
  bool IsWindows8OrLater() override { return CredentialProvider::IsWindows8OrLater(); }
};

}  // namespace

bool IsWindows8OrLater() noexcept {
  OSVERSIONINFOEXW wanted = {};
  wanted.dwOSVersionInfoSize = sizeof wanted;
  wanted.dwMajorVersion = 6;
  wanted.dwMinorVersion = 2;
  wanted.wServicePackMajor = 0;
  DWORDLONG condition = 0;
  condition = ::VerSetConditionMask(condition, VER_MAJORVERSION, VER_GREATER_EQUAL);
  condition = ::VerSetConditionMask(condition, VER_MINORVERSION, VER_GREATER_EQUAL);
  condition = ::VerSetConditionMask(condition, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
  return ::VerifyVersionInfoW(&wanted, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, condition) != FALSE;
}

IWindowsVersion& SystemWindowsVersion() {
  static CSystemWindowsVersion version;
  return version;
}

}  // namespace CredentialProvider
