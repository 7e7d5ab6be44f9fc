#include "testing/accountsfake/fake_account_api.h"

#include <cstring>
#include <cwchar>

namespace Testing {
namespace {

// A fake SID is the bytes "FS" followed by its text and a terminator, wherever it lives.
std::vector<BYTE> FakeSidBytes(const std::string& text) {
  const std::string marked = "FS" + text;
  return std::vector<BYTE>(marked.c_str(), marked.c_str() + marked.size() + 1);
}

bool IsFakeSid(PSID sid) {
  const auto* p = static_cast<const BYTE*>(sid);
  return p != nullptr && p[0] == 'F' && p[1] == 'S';
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

LPBYTE CFakeAccountApi::NewNetBuffer(std::size_t bytes) {
  auto* p = static_cast<LPBYTE>(::operator new(bytes));
  std::memset(p, 0, bytes);
  m_netBuffers.insert(p);
  return p;
}

char* CFakeAccountApi::NewLocal(std::size_t bytes) {
  auto* p = static_cast<char*>(::operator new(bytes));
  m_localBuffers.insert(p);
  return p;
}

const FakeAccount* CFakeAccountApi::FindAccount(LPCWSTR name) const {
  for (const auto& a : accounts)
    if (name != nullptr && a.name == name) return &a;
  return nullptr;
}

const FakeSession* CFakeAccountApi::FindSession(DWORD id) const {
  if (id == WTS_CURRENT_SESSION) id = currentSession;
  for (const auto& s : sessions)
    if (s.id == id) return &s;
  return nullptr;
}

NET_API_STATUS CFakeAccountApi::UserEnum(LPCWSTR, DWORD level, DWORD filter, LPBYTE* buffer, DWORD, LPDWORD read,
                                         LPDWORD total, PDWORD resume) {
  *buffer = nullptr;
  *read = 0;
  *total = static_cast<DWORD>(accounts.size());
  if (enumStatus != NERR_Success) return enumStatus;
  if (level != 0 || filter != FILTER_NORMAL_ACCOUNT) return ERROR_INVALID_LEVEL;
  const DWORD first = *resume;
  const DWORD count = std::min<DWORD>(pageSize, static_cast<DWORD>(accounts.size()) - first);
  // One block: the name pointers, then the names themselves.
  std::size_t bytes = count * sizeof(USER_INFO_0);
  for (DWORD i = 0; i < count; ++i) bytes += (accounts[first + i].name.size() + 1) * sizeof(WCHAR);
  LPBYTE block = NewNetBuffer(bytes == 0 ? 1 : bytes);
  auto* entries = reinterpret_cast<USER_INFO_0*>(block);
  auto* text = reinterpret_cast<WCHAR*>(block + count * sizeof(USER_INFO_0));
  for (DWORD i = 0; i < count; ++i) {
    const std::wstring& n = accounts[first + i].name;
    std::wmemcpy(text, n.c_str(), n.size() + 1);
    entries[i].usri0_name = text;
    text += n.size() + 1;
  }
  *buffer = block;
  *read = count;
  *resume = first + count;
  return *resume < accounts.size() ? ERROR_MORE_DATA : NERR_Success;
}

NET_API_STATUS CFakeAccountApi::UserGetInfo(LPCWSTR, LPCWSTR user, DWORD level, LPBYTE* buffer) {
  *buffer = nullptr;
  const FakeAccount* a = FindAccount(user);
  if (a == nullptr) return NERR_UserNotFound;
  if (level == 24 && level24Fails) return ERROR_INVALID_LEVEL;
  // The record, then copies of its strings and its SID, all owned by the one buffer.
  const std::vector<BYTE> sid = FakeSidBytes(a->sid);
  const std::size_t strings = (a->name.size() + a->fullName.size() + a->principalName.size() + 3) * sizeof(WCHAR);
  const std::size_t head = level == 23 ? sizeof(USER_INFO_23) : sizeof(USER_INFO_24);
  if (level != 23 && level != 24) return ERROR_INVALID_LEVEL;
  LPBYTE block = NewNetBuffer(head + strings + sid.size());
  auto* w = reinterpret_cast<WCHAR*>(block + head);
  auto copy = [&w](const std::wstring& s) {
    WCHAR* start = w;
    std::wmemcpy(w, s.c_str(), s.size() + 1);
    w += s.size() + 1;
    return start;
  };
  WCHAR* name = copy(a->name);
  WCHAR* full = copy(a->fullName);
  WCHAR* principal = copy(a->principalName);
  auto* sidCopy = reinterpret_cast<BYTE*>(w);
  std::memcpy(sidCopy, sid.data(), sid.size());
  if (level == 23) {
    auto* info = reinterpret_cast<USER_INFO_23*>(block);
    info->usri23_name = name;
    info->usri23_full_name = full;
    info->usri23_flags = a->flags;
    info->usri23_user_sid = a->sid.empty() ? nullptr : sidCopy;
  } else {
    auto* info = reinterpret_cast<USER_INFO_24*>(block);
    info->usri24_internet_identity = a->internetIdentity;
    info->usri24_flags = a->flags;
    info->usri24_internet_principal_name = principal;
    info->usri24_user_sid = a->sid.empty() ? nullptr : sidCopy;
  }
  *buffer = block;
  return NERR_Success;
}

NET_API_STATUS CFakeAccountApi::ApiBufferFree(LPVOID buffer) {
  auto it = m_netBuffers.find(buffer);
  if (it == m_netBuffers.end()) {
    ++badFrees;
    return ERROR_INVALID_PARAMETER;
  }
  m_netBuffers.erase(it);
  ::operator delete(buffer);
  return NERR_Success;
}

NET_API_STATUS CFakeAccountApi::GetJoinInformation(LPCWSTR, LPWSTR* name, PNETSETUP_JOIN_STATUS status) {
  *name = nullptr;
  if (joinResult != NERR_Success) return joinResult;
  LPBYTE block = NewNetBuffer((joinName.size() + 1) * sizeof(WCHAR));
  std::wmemcpy(reinterpret_cast<WCHAR*>(block), joinName.c_str(), joinName.size() + 1);
  *name = reinterpret_cast<LPWSTR>(block);
  *status = joinStatus;
  return NERR_Success;
}

HRESULT CFakeAccountApi::GetAadJoinInformation(LPCWSTR, Accounts::DSREG_JOIN_INFO** info) {
  *info = nullptr;
  if (FAILED(aadResult) || !aadRecord) return aadResult;
  auto* record = new Accounts::DSREG_JOIN_INFO{};
  record->joinType = aadJoinType;
  m_aad.insert(record);
  *info = record;
  return S_OK;
}

void CFakeAccountApi::FreeAadJoinInformation(Accounts::DSREG_JOIN_INFO* info) {
  if (m_aad.erase(info) == 0) {
    ++badFrees;
    return;
  }
  delete info;
}

BOOL CFakeAccountApi::SidToStringSid(PSID sid, LPSTR* text) {
  *text = nullptr;
  if (!IsFakeSid(sid)) {
    m_lastError = ERROR_INVALID_SID;
    return FALSE;
  }
  const char* s = reinterpret_cast<const char*>(sid) + 2;
  char* copy = NewLocal(std::strlen(s) + 1);
  std::strcpy(copy, s);
  *text = copy;
  return TRUE;
}

BOOL CFakeAccountApi::StringSidToSid(LPCSTR text, PSID* sid) {
  *sid = nullptr;
  if (text == nullptr || std::strncmp(text, "S-1-", 4) != 0) {
    m_lastError = ERROR_INVALID_SID;
    return FALSE;
  }
  const std::vector<BYTE> bytes = FakeSidBytes(text);
  char* p = NewLocal(bytes.size());
  std::memcpy(p, bytes.data(), bytes.size());
  *sid = p;
  return TRUE;
}

HLOCAL CFakeAccountApi::LocalMemoryFree(HLOCAL memory) {
  if (m_localBuffers.erase(memory) == 0) {
    ++badFrees;
    return memory;
  }
  ::operator delete(memory);
  return nullptr;
}

BOOL CFakeAccountApi::LookupAccountSid(LPCSTR, PSID sid, LPSTR name, LPDWORD nameSize, LPSTR domain,
                                       LPDWORD domainSize, PSID_NAME_USE use) {
  if (!IsFakeSid(sid)) {
    m_lastError = ERROR_INVALID_SID;
    return FALSE;
  }
  const std::string text = reinterpret_cast<const char*>(sid) + 2;
  for (const auto& [accountName, entry] : names) {
    if (entry.sid != text) continue;
    // The bare user name, as Windows answers it.
    const std::string user = accountName.substr(accountName.find('\\') + 1);
    if (*nameSize <= user.size() || *domainSize <= entry.domain.size() || name == nullptr || domain == nullptr) {
      *nameSize = static_cast<DWORD>(user.size() + 1);
      *domainSize = static_cast<DWORD>(entry.domain.size() + 1);
      m_lastError = ERROR_INSUFFICIENT_BUFFER;
      return FALSE;
    }
    std::strcpy(name, user.c_str());
    std::strcpy(domain, entry.domain.c_str());
    *nameSize = static_cast<DWORD>(user.size());
    *domainSize = static_cast<DWORD>(entry.domain.size());
    *use = entry.use;
    return TRUE;
  }
  m_lastError = ERROR_NONE_MAPPED;
  return FALSE;
}

BOOL CFakeAccountApi::LookupAccountName(LPCSTR, LPCSTR name, PSID sid, LPDWORD sidSize, LPSTR domain,
                                        LPDWORD domainSize, PSID_NAME_USE use) {
  if (sid == nullptr) lookedUpNames.push_back(name);
  for (const auto& [accountName, entry] : names) {
    if (Lower(accountName) != Lower(name)) continue;
    const std::vector<BYTE> bytes = FakeSidBytes(entry.sid);
    if (*sidSize < bytes.size() || *domainSize <= entry.domain.size() || sid == nullptr || domain == nullptr) {
      *sidSize = static_cast<DWORD>(bytes.size());
      *domainSize = static_cast<DWORD>(entry.domain.size() + 1);
      m_lastError = ERROR_INSUFFICIENT_BUFFER;
      return FALSE;
    }
    std::memcpy(sid, bytes.data(), bytes.size());
    std::strcpy(domain, entry.domain.c_str());
    *domainSize = static_cast<DWORD>(entry.domain.size());
    *use = entry.use;
    return TRUE;
  }
  m_lastError = ERROR_NONE_MAPPED;
  return FALSE;
}

BOOL CFakeAccountApi::EnumerateSessions(HANDLE, PWTS_SESSION_INFOA* out, DWORD* count) {
  *out = nullptr;
  *count = 0;
  if (enumerateSessionsFails) return FALSE;
  auto* list = static_cast<PWTS_SESSION_INFOA>(::operator new(sizeof(WTS_SESSION_INFOA) * (sessions.size() + 1)));
  for (std::size_t i = 0; i < sessions.size(); ++i) list[i] = WTS_SESSION_INFOA{sessions[i].id, nullptr, WTSActive};
  m_wtsBuffers.insert(list);
  *out = list;
  *count = static_cast<DWORD>(sessions.size());
  return TRUE;
}

BOOL CFakeAccountApi::QuerySessionInformation(HANDLE, DWORD session, WTS_INFO_CLASS infoClass, LPSTR* buffer,
                                              DWORD* bytes) {
  ++sessionQueries;
  *buffer = nullptr;
  *bytes = 0;
  const FakeSession* s = FindSession(session);
  if (s == nullptr) return FALSE;
  std::vector<char> value;
  if (infoClass == WTSUserName || infoClass == WTSDomainName) {
    const std::string& text = infoClass == WTSUserName ? s->user : s->domain;
    value.assign(text.begin(), text.end());
    value.push_back('\0');
  } else if (infoClass == WTSConnectState) {
    if (connectStateFails) return FALSE;
    value.resize(sizeof(DWORD));
    std::memcpy(value.data(), &s->connectState, sizeof(DWORD));
  } else {
    return FALSE;
  }
  char* p = static_cast<char*>(::operator new(value.size()));
  std::memcpy(p, value.data(), value.size());
  m_wtsBuffers.insert(p);
  *buffer = p;
  *bytes = static_cast<DWORD>(value.size());
  return TRUE;
}

void CFakeAccountApi::FreeSessionMemory(PVOID memory) {
  if (m_wtsBuffers.erase(memory) == 0) {
    ++badFrees;
    return;
  }
  ::operator delete(memory);
}

HANDLE CFakeAccountApi::OpenServer(LPSTR serverName) {
  openedServers.push_back(serverName != nullptr ? serverName : "(null)");
  if (openServerFails) return nullptr;
  void* server = ::operator new(1);
  m_servers.insert(server);
  return server;
}

void CFakeAccountApi::CloseServer(HANDLE server) {
  if (m_servers.erase(server) == 0) {
    ++badFrees;
    return;
  }
  ::operator delete(server);
  ++closedServers;
}

BOOL CFakeAccountApi::DisconnectSession(HANDLE server, DWORD sessionId, BOOL wait) {
  if (m_servers.count(server) == 0) {
    m_lastError = ERROR_INVALID_HANDLE;
    return FALSE;
  }
  disconnects.emplace_back(sessionId, wait);
  if (disconnectFails) {
    m_lastError = ERROR_ACCESS_DENIED;
    return FALSE;
  }
  return TRUE;
}

BOOL CFakeAccountApi::ComputerName(LPSTR buffer, LPDWORD size) {
  if (*size <= computerName.size()) return FALSE;
  std::strcpy(buffer, computerName.c_str());
  *size = static_cast<DWORD>(computerName.size());
  return TRUE;
}

}  // namespace Testing
