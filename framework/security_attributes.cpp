#include "framework/security_attributes.h"

#include <aclapi.h>

namespace Framework {

std::vector<CAccessEntry> SharedObjectAccess(DWORD interactiveAccess) {
  constexpr DWORD kFullControl = 0x1F01FF;
  constexpr DWORD kToAll = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
  return {
      {WinCreatorOwnerSid, kFullControl, INHERIT_ONLY | NO_PROPAGATE_INHERIT_ACE | kToAll},
      {WinLocalSystemSid, kFullControl, kToAll},
      {WinBuiltinAdministratorsSid, kFullControl, kToAll},
      {WinInteractiveSid, interactiveAccess, kToAll},
  };
}

DWORD CSecurityAttributes::Build(const std::vector<CAccessEntry>& entries) {
  m_built = false;
  m_acl.Reset();
  m_sids.clear();
  std::vector<EXPLICIT_ACCESS_A> access(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    std::vector<BYTE> sid = entries[i].sid;
    if (sid.empty()) {
      sid.resize(SECURITY_MAX_SID_SIZE);
      DWORD size = static_cast<DWORD>(sid.size());
      if (!::CreateWellKnownSid(entries[i].trustee, nullptr, sid.data(), &size)) return ::GetLastError();
      sid.resize(size);
    } else if (sid.size() < 8 || !::IsValidSid(sid.data()) || ::GetLengthSid(sid.data()) != sid.size()) {
      return ERROR_INVALID_SID;
    }
    const bool wellKnown = entries[i].sid.empty();
    m_sids.push_back(std::move(sid));
    EXPLICIT_ACCESS_A& e = access[i];
    e.grfAccessPermissions = entries[i].accessMask;
    e.grfAccessMode = SET_ACCESS;
    e.grfInheritance = entries[i].inheritance;
    e.Trustee.pMultipleTrustee = nullptr;
    e.Trustee.MultipleTrusteeOperation = NO_MULTIPLE_TRUSTEE;
    e.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    e.Trustee.TrusteeType = wellKnown ? TRUSTEE_IS_WELL_KNOWN_GROUP : TRUSTEE_IS_USER;
    e.Trustee.ptstrName = reinterpret_cast<LPSTR>(m_sids.back().data());
  }
  PACL acl = nullptr;
  const DWORD made = ::SetEntriesInAclA(static_cast<ULONG>(access.size()), access.data(), nullptr, &acl);
  if (made != ERROR_SUCCESS) return made;
  m_acl.Reset(acl);
  if (!::InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION)) return ::GetLastError();
  if (!::SetSecurityDescriptorDacl(&m_descriptor, TRUE, acl, FALSE)) return ::GetLastError();
  m_attributes.nLength = sizeof(SECURITY_ATTRIBUTES);
  m_attributes.lpSecurityDescriptor = &m_descriptor;
  m_attributes.bInheritHandle = FALSE;
  m_built = true;
  return ERROR_SUCCESS;
}

}  // namespace Framework
