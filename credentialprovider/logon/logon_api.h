// The Windows calls that turn a user name and password into what the logon UI hands to the
// Local Security Authority: the authentication package look-up, the credential protection
// and the credential packing for Microsoft accounts. The real calls are the default; the
// DLL's test build puts another implementation in place (see platform.h).
#pragma once

#include <windows.h>
#include <ntsecapi.h>
#include <wincred.h>

namespace CredentialProvider {

class ILogonApi {
 public:
  virtual ~ILogonApi() = default;

  virtual NTSTATUS LsaConnectUntrusted(HANDLE* lsa) = 0;
  virtual NTSTATUS LsaLookupAuthenticationPackage(HANDLE lsa, LSA_STRING* packageName, ULONG* package) = 0;
  virtual NTSTATUS LsaDeregisterLogonProcess(HANDLE lsa) = 0;

  virtual BOOL CredIsProtectedW(LPWSTR text, CRED_PROTECTION_TYPE* protection) = 0;
  virtual BOOL CredProtectW(BOOL asSelf, LPWSTR text, DWORD textCount, LPWSTR protectedText, DWORD* protectedCount,
                            CRED_PROTECTION_TYPE* protection) = 0;
  virtual BOOL CredPackAuthenticationBufferW(DWORD flags, LPWSTR userName, LPWSTR password, BYTE* packed,
                                             DWORD* packedSize) = 0;
  // The thread's last error after a Cred function answered FALSE.
  virtual DWORD LastError() = 0;
};

// A Win32 error as an HRESULT; a failure that left no error code is still a failure.
inline HRESULT HResultFromWin32Error(DWORD error) {
  return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}

// The real calls, shared by the whole process.
ILogonApi& RealLogonApi();

}  // namespace CredentialProvider
