// A Windows of LSA packages and credential protection described by a script: what each call
// answers, and what the calls were asked. The protected form of a text is "@@" and the text
// reversed; a packed Microsoft-account credential is "PACK:", the user name, ":" and the
// password, in UTF-16.
#pragma once

#include <string>
#include <vector>

#include "credentialprovider/logon/logon_api.h"

namespace Testing {

class CFakeLogonApi final : public CredentialProvider::ILogonApi {
 public:
  static std::wstring ProtectedForm(const std::wstring& text) { return L"@@" + std::wstring(text.rbegin(), text.rend()); }
  static std::wstring PackedForm(const std::wstring& user, const std::wstring& password) {
    return L"PACK:" + user + L":" + password;
  }

  // Script.
  NTSTATUS connectStatus = 0;
  NTSTATUS lookupStatus = 0;
  ULONG negotiatePackage = 0x2A;
  bool isProtectedFails = false;
  CRED_PROTECTION_TYPE reportedProtection = CredUnprotected;
  DWORD protectSizeError = ERROR_INSUFFICIENT_BUFFER;  // what the size query answers
  bool protectSizeQuerySucceeds = false;
  DWORD protectError = ERROR_SUCCESS;                  // when set, the protection itself fails
  DWORD packSizeError = ERROR_INSUFFICIENT_BUFFER;
  bool packSizeQuerySucceeds = false;
  DWORD packError = ERROR_SUCCESS;

  // Observations.
  int connects = 0;
  int deregisters = 0;
  std::vector<std::string> lookedUpPackages;
  int isProtectedCalls = 0;
  std::vector<DWORD> protectCounts;  // the text count of each CredProtectW call
  std::vector<bool> protectAsSelf;
  std::vector<DWORD> packFlags;
  bool handleLeaked() const { return connects != deregisters; }

  NTSTATUS LsaConnectUntrusted(HANDLE* lsa) override;
  NTSTATUS LsaLookupAuthenticationPackage(HANDLE lsa, LSA_STRING* packageName, ULONG* package) override;
  NTSTATUS LsaDeregisterLogonProcess(HANDLE lsa) override;
  BOOL CredIsProtectedW(LPWSTR text, CRED_PROTECTION_TYPE* protection) override;
  BOOL CredProtectW(BOOL asSelf, LPWSTR text, DWORD textCount, LPWSTR protectedText, DWORD* protectedCount,
                    CRED_PROTECTION_TYPE* protection) override;
  BOOL CredPackAuthenticationBufferW(DWORD flags, LPWSTR userName, LPWSTR password, BYTE* packed,
                                     DWORD* packedSize) override;
  DWORD LastError() override { return m_lastError; }

 private:
  DWORD m_lastError = ERROR_SUCCESS;
};

}  // namespace Testing
