#include <windows.h>
#include <aclapi.h>

#include <vector>

#include "framework/security_attributes.h"
#include "productdata/signin/file_protection.h"

namespace Quorvel::SignIn {

namespace {

class CAclProtection : public IFileProtection {
 public:
  bool Protect(const std::string& path) override {
    Framework::CSecurityAttributes security;
    const std::vector<Framework::CAccessEntry> entries = {
        {WinLocalSystemSid, FILE_ALL_ACCESS, NO_INHERITANCE},
        {WinBuiltinAdministratorsSid, FILE_ALL_ACCESS, NO_INHERITANCE},
    };
    if (security.Build(entries) != ERROR_SUCCESS) {
      return false;
    }
    // PROTECTED_: the folder's inheritable entries must not flow into this file.
    // Only the access list is asked for, which the creator's exclusive sharing does not refuse;
    // the handle is opened on the entry itself, never through a link.
    Framework::CHandle file(::CreateFileA(path.c_str(), READ_CONTROL | WRITE_DAC,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.IsValid()) {
      return false;
    }
    const DWORD result = ::SetSecurityInfo(file.Get(), SE_FILE_OBJECT,
                                           DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                           nullptr, security.Acl(), nullptr);
    return result == ERROR_SUCCESS;
  }
};

}  // namespace

IFileProtection& SystemFileProtection() {
  static CAclProtection protection;
  return protection;
}

}  // namespace Quorvel::SignIn
