// A Windows of accounts and sessions described by tables. Every buffer it hands out is
// remembered until it is freed with the matching call, so tests can tell that nothing leaked
// and nothing was freed twice or with the wrong function.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "productdata/accounts/account_api.h"

namespace Testing {

struct FakeAccount {
  std::wstring name;
  std::wstring fullName;
  DWORD flags = UF_NORMAL_ACCOUNT;
  std::string sid;
  bool internetIdentity = false;
  std::wstring principalName;
};

struct FakeNamedAccount {
  std::string sid;
  std::string domain;
  SID_NAME_USE use = SidTypeUser;
};

struct FakeSession {
  DWORD id = 0;
  std::string user;
  std::string domain;
  DWORD connectState = WTSActive;
};

class CFakeAccountApi final : public Accounts::IAccountApi {
 public:
  // Script.
  std::vector<FakeAccount> accounts;
  DWORD pageSize = 100;          // names per NetUserEnum page
  bool level24Fails = false;     // as under Wine
  NET_API_STATUS enumStatus = NERR_Success;
  // Names as LookupAccountNameA knows them (compared without regard to case), and SIDs back.
  std::map<std::string, FakeNamedAccount> names;
  std::string computerName = "TESTPC";
  NET_API_STATUS joinResult = NERR_Success;
  NETSETUP_JOIN_STATUS joinStatus = NetSetupWorkgroupName;
  std::wstring joinName = L"WORKGROUP";
  bool aadBindable = true;
  HRESULT aadResult = S_OK;
  bool aadRecord = true;
  Accounts::DSREG_JOIN_TYPE aadJoinType = Accounts::DSREG_UNKNOWN_JOIN;
  std::vector<FakeSession> sessions;
  bool enumerateSessionsFails = false;
  DWORD currentSession = 1;
  bool connectStateFails = false;
  bool openServerFails = false;
  bool disconnectFails = false;

  // Observations.
  std::vector<std::string> lookedUpNames;
  int badFrees = 0;
  int sessionQueries = 0;
  // Each WTSOpenServerA's name, and each disconnection as (session, wait), in order.
  std::vector<std::string> openedServers;
  std::vector<std::pair<DWORD, BOOL>> disconnects;
  int closedServers = 0;
  std::size_t Outstanding() const {
    return m_netBuffers.size() + m_localBuffers.size() + m_wtsBuffers.size() + m_aad.size() + m_servers.size();
  }

  NET_API_STATUS UserEnum(LPCWSTR server, DWORD level, DWORD filter, LPBYTE* buffer, DWORD preferredMax, LPDWORD read,
                          LPDWORD total, PDWORD resume) override;
  NET_API_STATUS UserGetInfo(LPCWSTR server, LPCWSTR user, DWORD level, LPBYTE* buffer) override;
  NET_API_STATUS ApiBufferFree(LPVOID buffer) override;
  NET_API_STATUS GetJoinInformation(LPCWSTR server, LPWSTR* name, PNETSETUP_JOIN_STATUS status) override;
  bool BindAadJoinInformation() override { return aadBindable; }
  HRESULT GetAadJoinInformation(LPCWSTR tenant, Accounts::DSREG_JOIN_INFO** info) override;
  void FreeAadJoinInformation(Accounts::DSREG_JOIN_INFO* info) override;
  BOOL SidToStringSid(PSID sid, LPSTR* text) override;
  BOOL StringSidToSid(LPCSTR text, PSID* sid) override;
  HLOCAL LocalMemoryFree(HLOCAL memory) override;
  BOOL LookupAccountSid(LPCSTR system, PSID sid, LPSTR name, LPDWORD nameSize, LPSTR domain, LPDWORD domainSize,
                        PSID_NAME_USE use) override;
  BOOL LookupAccountName(LPCSTR system, LPCSTR name, PSID sid, LPDWORD sidSize, LPSTR domain, LPDWORD domainSize,
                         PSID_NAME_USE use) override;
  DWORD LastError() override { return m_lastError; }
  BOOL EnumerateSessions(HANDLE server, PWTS_SESSION_INFOA* sessions, DWORD* count) override;
  BOOL QuerySessionInformation(HANDLE server, DWORD session, WTS_INFO_CLASS infoClass, LPSTR* buffer,
                               DWORD* bytes) override;
  void FreeSessionMemory(PVOID memory) override;
  HANDLE OpenServer(LPSTR serverName) override;
  void CloseServer(HANDLE server) override;
  BOOL DisconnectSession(HANDLE server, DWORD sessionId, BOOL wait) override;
  BOOL ComputerName(LPSTR buffer, LPDWORD size) override;

 private:
  LPBYTE NewNetBuffer(std::size_t bytes);
  char* NewLocal(std::size_t bytes);
  const FakeAccount* FindAccount(LPCWSTR name) const;
  const FakeSession* FindSession(DWORD id) const;

  std::set<void*> m_netBuffers;
  std::set<void*> m_localBuffers;
  std::set<void*> m_wtsBuffers;
  std::set<void*> m_aad;
  std::set<void*> m_servers;
  DWORD m_lastError = 0;
};

}  // namespace Testing
