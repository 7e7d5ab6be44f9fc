// The one builder of security attributes: a descriptor with an explicit access list whose
// trustees are given by SID. Account names differ on localized systems ("Administrators" is not
// the Japanese name), a SID does not, so a list built from names can fail where this one cannot.
#pragma once

#include <windows.h>
#include <accctrl.h>

#include <utility>
#include <vector>

#include "framework/handle.h"

namespace Framework {

struct CAccessEntry {
  // The trustee, when it is a well-known one; `sid` names any other.
  WELL_KNOWN_SID_TYPE trustee;
  DWORD accessMask;
  DWORD inheritance;  // NO_INHERITANCE, SUB_CONTAINERS_AND_OBJECTS_INHERIT, INHERIT_ONLY, ...
  // The bytes of an account's own SID (a user's, say); when given, `trustee` is not used.
  std::vector<BYTE> sid = {};

  static CAccessEntry ForSid(std::vector<BYTE> sid, DWORD accessMask, DWORD inheritance) {
    return {WinNullSid, accessMask, inheritance, std::move(sid)};
  }
};

// The list of an object that every signed-in user shares: CREATOR OWNER with full control
// (inherit only), SYSTEM and Administrators with full control, INTERACTIVE with
// `interactiveAccess`, each inherited by sub-containers and objects.
std::vector<CAccessEntry> SharedObjectAccess(DWORD interactiveAccess);

class CSecurityAttributes {
 public:
  CSecurityAttributes() = default;
  // The attributes point into the object itself.
  CSecurityAttributes(const CSecurityAttributes&) = delete;
  CSecurityAttributes& operator=(const CSecurityAttributes&) = delete;

  // Makes a descriptor whose access list grants exactly the entries (each SET_ACCESS), not
  // inheritable as a handle. Answers ERROR_SUCCESS or the failing call's error code.
  DWORD Build(const std::vector<CAccessEntry>& entries);

  SECURITY_ATTRIBUTES* Get() noexcept { return m_built ? &m_attributes : nullptr; }
  PACL Acl() const noexcept { return static_cast<PACL>(m_acl.Get()); }

 private:
  std::vector<std::vector<BYTE>> m_sids;
  CLocalMemory m_acl;
  SECURITY_DESCRIPTOR m_descriptor = {};
  SECURITY_ATTRIBUTES m_attributes = {};
  bool m_built = false;
};

}  // namespace Framework
