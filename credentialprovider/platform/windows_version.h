// Which way key watching takes the enumerator's notifications depends on the Windows version.
#pragma once

namespace CredentialProvider {

class IWindowsVersion {
 public:
  virtual ~IWindowsVersion() = default;
  virtual bool IsWindows8OrLater() = 0;
};

// VerifyVersionInfoW: version 6.2 or later with service pack 0 or later.
bool IsWindows8OrLater() noexcept;
// The same as a seam.
IWindowsVersion& SystemWindowsVersion();

}  // namespace CredentialProvider
