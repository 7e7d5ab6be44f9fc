#include "credentialprovider/logon/logon_api.h"

namespace CredentialProvider {
namespace {

class CWin32LogonApi final : public ILogonApi {
 public:
  NTSTATUS LsaConnectUntrusted(HANDLE* lsa) override { return ::LsaConnectUntrusted(lsa); }
  NTSTATUS LsaLookupAuthenticationPackage(HANDLE lsa, LSA_STRING* packageName, ULONG* package) override {
    return ::LsaLookupAuthenticationPackage(lsa, packageName, package);
  }
  NTSTATUS LsaDeregisterLogonProcess(HANDLE lsa) override { return ::LsaDeregisterLogonProcess(lsa); }

  BOOL CredIsProtectedW(LPWSTR text, CRED_PROTECTION_TYPE* protection) override {
    return ::CredIsProtectedW(text, protection);
  }
  BOOL CredProtectW(BOOL asSelf, LPWSTR text, DWORD textCount, LPWSTR protectedText, DWORD* protectedCount,
                    CRED_PROTECTION_TYPE* protection) override {
    return ::CredProtectW(asSelf, text, textCount, protectedText, protectedCount, protection);
  }
  BOOL CredPackAuthenticationBufferW(DWORD flags, LPWSTR userName, LPWSTR password, BYTE* packed,
                                     DWORD* packedSize) override {
    return ::CredPackAuthenticationBufferW(flags, userName, password, packed, packedSize);
  }
  DWORD LastError() override { return ::GetLastError(); }
};

}  // namespace

ILogonApi& RealLogonApi() {
  static CWin32LogonApi api;
  return api;
}

}  // namespace CredentialProvider
