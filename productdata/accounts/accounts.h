// Which local accounts may sign in and their SIDs, name and SID translation, the PC's domain or
// Azure AD join, and what the Remote Desktop Services sessions report. Texts are multibyte in
// the thread's code page; SID texts are the standard "S-1-..." form. No function throws for a
// missing account or a failing Windows call: it answers 0 and leaves its outs empty.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "productdata/accounts/account_api.h"

namespace Accounts {

using LocalUserVisitor = std::function<void(const USER_INFO_23&)>;
using SidMap = std::map<std::string, std::string>;

void EnumerateLocalUsers(LPCWSTR server, const LocalUserVisitor& visitor, IAccountApi& api = RealAccountApi());
int GetLocalUserSidMap(SidMap& map, IAccountApi& api = RealAccountApi());
int GetLocalUserSidList(std::vector<std::string>& list, IAccountApi& api = RealAccountApi());
int GetJoinedDomainName(std::string& name, IAccountApi& api = RealAccountApi());
int IsLocalAccountBySid(const std::string& sid, int& isLocalOnly, IAccountApi& api = RealAccountApi());
int GetUserFullNameBySid(const std::string& sid, std::string& name, IAccountApi& api = RealAccountApi());
int LookupNameBySid(const std::string& sid, std::string& user, std::string* domain = nullptr,
                    IAccountApi& api = RealAccountApi());
int LookupSidByName(const std::string& name, std::string& sid, std::string* domain = nullptr,
                    IAccountApi& api = RealAccountApi());
int CountUserSessions(IAccountApi& api = RealAccountApi());
int GetSessionUserName(std::string* sid, std::string* qualifiedName, DWORD* connectState,
                       IAccountApi& api = RealAccountApi());
// Disconnects the current session from its console or remote connection without waiting
// (WTSDisconnectSession on the server WTSOpenServerA gives for an empty name, which is this PC);
// the session goes on running and its user is signed in again later. 1 when it was
// disconnected; the server is closed on every path.
int DisconnectCurrentSession(IAccountApi& api = RealAccountApi());
int QuerySessionText(HANDLE server, DWORD session, WTS_INFO_CLASS infoClass, std::string& text,
                     IAccountApi& api = RealAccountApi());

// A wide account name in the thread's code page. A name that cannot be converted exactly (it
// would need the default character, or a best-fit one such as a backslash for U+00A5) gives an
// empty text, so it never matches and is never entered.
std::string AccountNameToMultiByte(LPCWSTR name);

}  // namespace Accounts
