#include "productdata/accounts/accounts.h"

#include <exception>
#include <vector>

#include "foundation/text/codepage.h"
#include "framework/api_owned.h"

namespace Accounts {
namespace {

constexpr char kExcludedAccount[] = "HomeGroupUser$";

using CNetBuffer = Framework::CApiOwned<LPBYTE, &IAccountApi::ApiBufferFree>;
using CLocalText = Framework::CApiOwned<LPSTR, &IAccountApi::LocalMemoryFree>;
using CLocalSid = Framework::CApiOwned<PSID, &IAccountApi::LocalMemoryFree>;

bool EqualNoCase(const std::string& a, const std::string& b) { return ::lstrcmpiA(a.c_str(), b.c_str()) == 0; }

// The SID's text, or empty when it does not convert.
std::string SidText(PSID sid, IAccountApi& api) {
  if (sid == nullptr) return {};
  CLocalText text(api);
  if (!api.SidToStringSid(sid, text.Receive()) || text.Get() == nullptr) return {};
  return text.Get();
}

// The walk over NetUserEnum's pages: each listed name's record at `level` goes to `visit`,
// which answers false to end the walk.
void WalkNormalAccounts(LPCWSTR server, DWORD level, const std::function<bool(LPBYTE)>& visit, IAccountApi& api) {
  DWORD resume = 0;
  NET_API_STATUS status;
  do {
    CNetBuffer names(api);
    DWORD read = 0;
    DWORD total = 0;
    status = api.UserEnum(server, 0, FILTER_NORMAL_ACCOUNT, names.Receive(), MAX_PREFERRED_LENGTH, &read, &total,
                          &resume);
    if (status != NERR_Success && status != ERROR_MORE_DATA) return;
    const auto* entries = names.As<USER_INFO_0>();
    for (DWORD i = 0; entries != nullptr && i < read; ++i) {
      CNetBuffer info(api);
      if (api.UserGetInfo(server, entries[i].usri0_name, level, info.Receive()) != NERR_Success) continue;
      if (info.Get() == nullptr) continue;
      if (!visit(info.Get())) return;
    }
  } while (status == ERROR_MORE_DATA);
}

bool IsKeptAccount(const USER_INFO_23& info) {
  const DWORD flags = info.usri23_flags;
  if ((flags & UF_NORMAL_ACCOUNT) == 0 || (flags & (UF_ACCOUNTDISABLE | UF_LOCKOUT)) != 0) return false;
  return !EqualNoCase(AccountNameToMultiByte(info.usri23_name), kExcludedAccount);
}

}  // namespace

std::string AccountNameToMultiByte(LPCWSTR name) {
  if (name == nullptr || *name == L'\0') return {};
  try {
    bool usedDefault = false;
    std::string text = Text::WideToMultiByte(reinterpret_cast<const char16_t*>(name), &usedDefault);
    return usedDefault ? std::string() : text;
  } catch (const std::exception&) {
    return {};
  }
}

void EnumerateLocalUsers(LPCWSTR server, const LocalUserVisitor& visitor, IAccountApi& api) {
  WalkNormalAccounts(server, 23, [&](LPBYTE record) {
    const auto& info = *reinterpret_cast<const USER_INFO_23*>(record);
    if (IsKeptAccount(info)) visitor(info);
    return true;
  }, api);
}

int GetLocalUserSidMap(SidMap& map, IAccountApi& api) {
  map.clear();
  EnumerateLocalUsers(nullptr, [&](const USER_INFO_23& info) {
    const std::string sid = SidText(info.usri23_user_sid, api);
    if (sid.empty()) return;
    CNetBuffer identity(api);
    if (api.UserGetInfo(nullptr, info.usri23_name, 24, identity.Receive()) == NERR_Success &&
        identity.As<USER_INFO_24>() != nullptr && identity.As<USER_INFO_24>()->usri24_internet_identity == 1) {
      const std::string principal = AccountNameToMultiByte(identity.As<USER_INFO_24>()->usri24_internet_principal_name);
      if (!principal.empty()) map.emplace(principal, sid);
    }
    const std::string name = AccountNameToMultiByte(info.usri23_name);
    if (!name.empty()) map.emplace(name, sid);
  }, api);
  return map.empty() ? 0 : 1;
}

int GetLocalUserSidList(std::vector<std::string>& list, IAccountApi& api) {
  list.clear();
  EnumerateLocalUsers(nullptr, [&](const USER_INFO_23& info) {
    std::string sid = SidText(info.usri23_user_sid, api);
    if (!sid.empty()) list.push_back(std::move(sid));
  }, api);
  return list.empty() ? 0 : 1;
}

int GetJoinedDomainName(std::string& name, IAccountApi& api) {
  name.clear();
  {
    LPWSTR joined = nullptr;
    NETSETUP_JOIN_STATUS status = NetSetupUnknownStatus;
    if (api.GetJoinInformation(nullptr, &joined, &status) == NERR_Success) {
      if (status == NetSetupDomainName) name = AccountNameToMultiByte(joined);
      if (joined != nullptr) api.ApiBufferFree(joined);
    }
    if (!name.empty()) return 1;
  }
  name.clear();
  if (!api.BindAadJoinInformation()) return 0;
  DSREG_JOIN_INFO* info = nullptr;
  const HRESULT hr = api.GetAadJoinInformation(nullptr, &info);
  if (FAILED(hr) || info == nullptr) return 0;
  // A workplace join registers the device without joining it: no join name.
  if (info->joinType == DSREG_DEVICE_JOIN) name = "AzureAD";
  api.FreeAadJoinInformation(info);
  return name.empty() ? 0 : 1;
}

int IsLocalAccountBySid(const std::string& sid, int& isLocalOnly, IAccountApi& api) {
  int found = 0;
  WalkNormalAccounts(nullptr, 24, [&](LPBYTE record) {
    const auto& info = *reinterpret_cast<const USER_INFO_24*>(record);
    if (!EqualNoCase(SidText(info.usri24_user_sid, api), sid)) return true;
    isLocalOnly = info.usri24_internet_identity ? 0 : 1;
    found = 1;
    return false;
  }, api);
  return found;
}

int GetUserFullNameBySid(const std::string& sid, std::string& name, IAccountApi& api) {
  name.clear();
  WalkNormalAccounts(nullptr, 23, [&](LPBYTE record) {
    const auto& info = *reinterpret_cast<const USER_INFO_23*>(record);
    if (!EqualNoCase(SidText(info.usri23_user_sid, api), sid)) return true;
    name = AccountNameToMultiByte(info.usri23_full_name);
    if (name.empty()) name = AccountNameToMultiByte(info.usri23_name);
    return false;
  }, api);
  return name.empty() ? 0 : 1;
}

int LookupNameBySid(const std::string& sid, std::string& user, std::string* domain, IAccountApi& api) {
  user.clear();
  if (domain != nullptr) domain->clear();
  CLocalSid binary(api);
  if (!api.StringSidToSid(sid.c_str(), binary.Receive()) || binary.Get() == nullptr) return 0;
  DWORD nameSize = 0;
  DWORD domainSize = 0;
  SID_NAME_USE use = SidTypeUnknown;
  if (api.LookupAccountSid(nullptr, binary.Get(), nullptr, &nameSize, nullptr, &domainSize, &use) ||
      api.LastError() != ERROR_INSUFFICIENT_BUFFER)
    return 0;
  std::vector<char> nameBuffer(nameSize + 1u);
  std::vector<char> domainBuffer(domainSize + 1u);
  if (!api.LookupAccountSid(nullptr, binary.Get(), nameBuffer.data(), &nameSize, domainBuffer.data(), &domainSize,
                            &use) ||
      use != SidTypeUser)
    return 0;
  user.assign(nameBuffer.data());
  if (domain != nullptr) domain->assign(domainBuffer.data());
  return 1;
}

int LookupSidByName(const std::string& name, std::string& sid, std::string* domain, IAccountApi& api) {
  sid.clear();
  if (domain != nullptr) domain->clear();
  DWORD sidSize = 0;
  DWORD domainSize = 0;
  SID_NAME_USE use = SidTypeUnknown;
  if (api.LookupAccountName(nullptr, name.c_str(), nullptr, &sidSize, nullptr, &domainSize, &use) ||
      api.LastError() != ERROR_INSUFFICIENT_BUFFER)
    return 0;
  std::vector<BYTE> sidBuffer(sidSize);
  std::vector<char> domainBuffer(domainSize + 1u);
  if (!api.LookupAccountName(nullptr, name.c_str(), sidBuffer.data(), &sidSize, domainBuffer.data(), &domainSize,
                             &use) ||
      use != SidTypeUser)
    return 0;
  CLocalText text(api);
  if (!api.SidToStringSid(sidBuffer.data(), text.Receive())) return 0;
  if (text.Get() != nullptr) sid.assign(text.Get());
  if (domain != nullptr) domain->assign(domainBuffer.data());
  return 1;
}

int CountUserSessions(IAccountApi& api) {
  PWTS_SESSION_INFOA sessions = nullptr;
  DWORD count = 0;
  if (!api.EnumerateSessions(WTS_CURRENT_SERVER_HANDLE, &sessions, &count)) return 0;
  int withUser = 0;
  for (DWORD i = 0; sessions != nullptr && i < count; ++i) {
    std::string user;
    if (QuerySessionText(WTS_CURRENT_SERVER_HANDLE, sessions[i].SessionId, WTSUserName, user, api)) ++withUser;
  }
  if (sessions != nullptr) api.FreeSessionMemory(sessions);
  return withUser;
}

int GetSessionUserName(std::string* sid, std::string* qualifiedName, DWORD* connectState, IAccountApi& api) {
  if (sid != nullptr || qualifiedName != nullptr) {
    std::string user;
    std::string domain;
    if (!QuerySessionText(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION, WTSUserName, user, api) ||
        !QuerySessionText(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION, WTSDomainName, domain, api))
      return 0;
    const std::string qualified = domain + "\\" + user;
    if (qualifiedName != nullptr) *qualifiedName = qualified;
    if (sid != nullptr) {
      // The qualified name, so that a domain user whose name matches a local account does not
      // get the local account's SID. The bare name only for an account of this PC.
      char computer[512] = {};
      DWORD size = sizeof(computer);
      const bool localDomain = api.ComputerName(computer, &size) && EqualNoCase(domain, computer);
      if (!LookupSidByName(qualified, *sid, nullptr, api) && !(localDomain && LookupSidByName(user, *sid, nullptr, api)))
        return 0;
    }
  }
  if (connectState != nullptr) {
    *connectState = WTSDisconnected;
    LPSTR buffer = nullptr;
    DWORD bytes = 0;
    if (!api.QuerySessionInformation(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION, WTSConnectState, &buffer, &bytes))
      return 0;
    if (buffer != nullptr && bytes >= sizeof(DWORD)) *connectState = *reinterpret_cast<const DWORD*>(buffer);
    if (buffer != nullptr) api.FreeSessionMemory(buffer);
  }
  return 1;
}

int DisconnectCurrentSession(IAccountApi& api) {
  char thisPc[] = "";
  const HANDLE server = api.OpenServer(thisPc);
  if (server == nullptr) return 0;
  const BOOL disconnected = api.DisconnectSession(server, WTS_CURRENT_SESSION, FALSE);
  api.CloseServer(server);
  return disconnected ? 1 : 0;
}

int QuerySessionText(HANDLE server, DWORD session, WTS_INFO_CLASS infoClass, std::string& text, IAccountApi& api) {
  text.clear();
  LPSTR buffer = nullptr;
  DWORD bytes = 0;
  if (!api.QuerySessionInformation(server, session, infoClass, &buffer, &bytes)) return 0;
  if (buffer != nullptr) {
    // The text ends at its terminator, or at the bytes the query reported.
    std::size_t n = 0;
    while (n < bytes && buffer[n] != '\0') ++n;
    text.assign(buffer, n);
    api.FreeSessionMemory(buffer);
  }
  return text.empty() ? 0 : 1;
}

}  // namespace Accounts
