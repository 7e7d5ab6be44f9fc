// Every Windows account and session call the product makes: the Net user and join functions,
// SID conversions and look-ups, and the Remote Desktop Services session queries. The real
// implementation is the default; tests give a fake that also counts what it handed out against
// what was freed.
#pragma once

#include <windows.h>
#include <lm.h>
#include <wtsapi32.h>

namespace Accounts {

// The Azure AD join record as Netapi32 documents it; mingw-w64 does not declare it.
enum DSREG_JOIN_TYPE { DSREG_UNKNOWN_JOIN = 0, DSREG_DEVICE_JOIN = 1, DSREG_WORKPLACE_JOIN = 2 };
struct DSREG_USER_INFO {
  LPWSTR pszUserEmail;
  LPWSTR pszUserKeyId;
  LPWSTR pszUserKeyName;
};
struct DSREG_JOIN_INFO {
  DSREG_JOIN_TYPE joinType;
  const void* pJoinCertificate;
  LPWSTR pszDeviceId;
  LPWSTR pszIdpDomain;
  LPWSTR pszTenantId;
  LPWSTR pszJoinUserEmail;
  LPWSTR pszTenantDisplayName;
  LPWSTR pszMdmEnrollmentUrl;
  LPWSTR pszMdmTermsOfUseUrl;
  LPWSTR pszMdmComplianceUrl;
  LPWSTR pszUserSettingSyncUrl;
  DSREG_USER_INFO* pUserInfo;
};

class IAccountApi {
 public:
  virtual ~IAccountApi() = default;

  virtual NET_API_STATUS UserEnum(LPCWSTR server, DWORD level, DWORD filter, LPBYTE* buffer, DWORD preferredMax,
                                  LPDWORD read, LPDWORD total, PDWORD resume) = 0;
  virtual NET_API_STATUS UserGetInfo(LPCWSTR server, LPCWSTR user, DWORD level, LPBYTE* buffer) = 0;
  virtual NET_API_STATUS ApiBufferFree(LPVOID buffer) = 0;
  virtual NET_API_STATUS GetJoinInformation(LPCWSTR server, LPWSTR* name, PNETSETUP_JOIN_STATUS status) = 0;
  // False when this Windows has no Azure AD join functions.
  virtual bool BindAadJoinInformation() = 0;
  virtual HRESULT GetAadJoinInformation(LPCWSTR tenant, DSREG_JOIN_INFO** info) = 0;
  virtual void FreeAadJoinInformation(DSREG_JOIN_INFO* info) = 0;

  virtual BOOL SidToStringSid(PSID sid, LPSTR* text) = 0;
  virtual BOOL StringSidToSid(LPCSTR text, PSID* sid) = 0;
  virtual HLOCAL LocalMemoryFree(HLOCAL memory) = 0;
  virtual BOOL LookupAccountSid(LPCSTR system, PSID sid, LPSTR name, LPDWORD nameSize, LPSTR domain,
                                LPDWORD domainSize, PSID_NAME_USE use) = 0;
  virtual BOOL LookupAccountName(LPCSTR system, LPCSTR name, PSID sid, LPDWORD sidSize, LPSTR domain,
                                 LPDWORD domainSize, PSID_NAME_USE use) = 0;
  virtual DWORD LastError() = 0;

  virtual BOOL EnumerateSessions(HANDLE server, PWTS_SESSION_INFOA* sessions, DWORD* count) = 0;
  virtual BOOL QuerySessionInformation(HANDLE server, DWORD session, WTS_INFO_CLASS infoClass, LPSTR* buffer,
                                       DWORD* bytes) = 0;
  virtual void FreeSessionMemory(PVOID memory) = 0;
  // WTSOpenServerA, WTSCloseServer and WTSDisconnectSession: the switch to another user's
  // sign-in disconnects the session whose lock screen the provider serves.
  virtual HANDLE OpenServer(LPSTR serverName) = 0;
  virtual void CloseServer(HANDLE server) = 0;
  virtual BOOL DisconnectSession(HANDLE server, DWORD sessionId, BOOL wait) = 0;

  virtual BOOL ComputerName(LPSTR buffer, LPDWORD size) = 0;
};

// The real Windows calls, shared by the whole process.
IAccountApi& RealAccountApi();

}  // namespace Accounts
