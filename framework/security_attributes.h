// Security attributes with an explicit access list whose trustees are well-known SIDs. Account
// names differ on localized systems ("Administrators" is not the Japanese name), a SID does
// not, so a list built from names can fail where this one cannot.
#pragma once

#include <windows.h>
#include <accctrl.h>

#include <vector>

#include "framework/handle.h"

namespace Framework {

struct CAccessEntry {
  WELL_KNOWN_SID_TYPE trustee;
  DWORD accessMask;
  DWORD inheritance;  // NO_INHERITANCE, SUB_CONTAINERS_AND_OBJECTS_INHERIT, INHERIT_ONLY, ...
};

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
