#include "productdata/accounts/account_api.h"

#include <sddl.h>

#include <mutex>

namespace Accounts {
namespace {

using GetAadJoinInformationFn = HRESULT(WINAPI*)(LPCWSTR, DSREG_JOIN_INFO**);
using FreeAadJoinInformationFn = VOID(WINAPI*)(DSREG_JOIN_INFO*);

class CWin32AccountApi final : public IAccountApi {
 public:
  NET_API_STATUS UserEnum(LPCWSTR server, DWORD level, DWORD filter, LPBYTE* buffer, DWORD preferredMax,
                          LPDWORD read, LPDWORD total, PDWORD resume) override {
    return ::NetUserEnum(server, level, filter, buffer, preferredMax, read, total, resume);
  }
  NET_API_STATUS UserGetInfo(LPCWSTR server, LPCWSTR user, DWORD level, LPBYTE* buffer) override {
    return ::NetUserGetInfo(server, user, level, buffer);
  }
  NET_API_STATUS ApiBufferFree(LPVOID buffer) override { return ::NetApiBufferFree(buffer); }
  NET_API_STATUS GetJoinInformation(LPCWSTR server, LPWSTR* name, PNETSETUP_JOIN_STATUS status) override {
    return ::NetGetJoinInformation(server, name, status);
  }

  // Looked up once, only in a Netapi32 that is already loaded; when one of the pair is missing
  // the binding stays failed without looking again.
  bool BindAadJoinInformation() override {
    std::call_once(m_bindOnce, [this] {
      HMODULE netapi = ::GetModuleHandleA("Netapi32.dll");
      if (netapi == nullptr) return;
      m_getAad = reinterpret_cast<GetAadJoinInformationFn>(
          reinterpret_cast<void*>(::GetProcAddress(netapi, "NetGetAadJoinInformation")));
      m_freeAad = reinterpret_cast<FreeAadJoinInformationFn>(
          reinterpret_cast<void*>(::GetProcAddress(netapi, "NetFreeAadJoinInformation")));
    });
    return m_getAad != nullptr && m_freeAad != nullptr;
  }
  HRESULT GetAadJoinInformation(LPCWSTR tenant, DSREG_JOIN_INFO** info) override { return m_getAad(tenant, info); }
  void FreeAadJoinInformation(DSREG_JOIN_INFO* info) override { m_freeAad(info); }

  BOOL SidToStringSid(PSID sid, LPSTR* text) override { return ::ConvertSidToStringSidA(sid, text); }
  BOOL StringSidToSid(LPCSTR text, PSID* sid) override { return ::ConvertStringSidToSidA(text, sid); }
  HLOCAL LocalMemoryFree(HLOCAL memory) override { return ::LocalFree(memory); }
  BOOL LookupAccountSid(LPCSTR system, PSID sid, LPSTR name, LPDWORD nameSize, LPSTR domain, LPDWORD domainSize,
                        PSID_NAME_USE use) override {
    return ::LookupAccountSidA(system, sid, name, nameSize, domain, domainSize, use);
  }
  BOOL LookupAccountName(LPCSTR system, LPCSTR name, PSID sid, LPDWORD sidSize, LPSTR domain, LPDWORD domainSize,
                         PSID_NAME_USE use) override {
    return ::LookupAccountNameA(system, name, sid, sidSize, domain, domainSize, use);
  }
  DWORD LastError() override { return ::GetLastError(); }

  BOOL EnumerateSessions(HANDLE server, PWTS_SESSION_INFOA* sessions, DWORD* count) override {
    return ::WTSEnumerateSessionsA(server, 0, 1, sessions, count);
  }
  BOOL QuerySessionInformation(HANDLE server, DWORD session, WTS_INFO_CLASS infoClass, LPSTR* buffer,
                               DWORD* bytes) override {
    return ::WTSQuerySessionInformationA(server, session, infoClass, buffer, bytes);
  }
  void FreeSessionMemory(PVOID memory) override { ::WTSFreeMemory(memory); }
  HANDLE OpenServer(LPSTR serverName) override { return ::WTSOpenServerA(serverName); }
  void CloseServer(HANDLE server) override { ::WTSCloseServer(server); }
  BOOL DisconnectSession(HANDLE server, DWORD sessionId, BOOL wait) override {
    return ::WTSDisconnectSession(server, sessionId, wait);
  }

  BOOL ComputerName(LPSTR buffer, LPDWORD size) override { return ::GetComputerNameA(buffer, size); }

 private:
  std::once_flag m_bindOnce;
  GetAadJoinInformationFn m_getAad = nullptr;
  FreeAadJoinInformationFn m_freeAad = nullptr;
};

}  // namespace

IAccountApi& RealAccountApi() {
  static CWin32AccountApi api;
  return api;
}

}  // namespace Accounts
