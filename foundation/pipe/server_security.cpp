/*
 * Builds the pipe's access list from a constant table: each row's SID is created in a local
 * buffer, described in an EXPLICIT_ACCESS entry, and all entries are turned into one ACL.
 */
#include "foundation/pipe/server_security.h"

#include <aclapi.h>

namespace Pipe::Command {
namespace {

// Everything but changing permissions (WRITE_DAC) and the owner (WRITE_OWNER).
constexpr DWORD kFullAccess = 0x1F01FF;
// Differs from 0x1F01FF by 0xC0000, which is WRITE_DAC (0x40000) plus WRITE_OWNER (0x80000).
constexpr DWORD kInteractiveAccess = 0x1301FF;

struct Entry {
  WELL_KNOWN_SID_TYPE sid;
  DWORD access;
  DWORD inheritance;
};

constexpr Entry kEntries[] = {
    {WinCreatorOwnerSid, kFullAccess, INHERIT_ONLY | NO_PROPAGATE_INHERIT_ACE | SUB_CONTAINERS_AND_OBJECTS_INHERIT},
    {WinLocalSystemSid, kFullAccess, SUB_CONTAINERS_AND_OBJECTS_INHERIT},
    {WinBuiltinAdministratorsSid, kFullAccess, SUB_CONTAINERS_AND_OBJECTS_INHERIT},
    {WinInteractiveSid, kInteractiveAccess, SUB_CONTAINERS_AND_OBJECTS_INHERIT},
};
constexpr int kEntryCount = sizeof(kEntries) / sizeof(kEntries[0]);

}  // namespace

UniqueAcl BuildServerAcl() {
  BYTE sids[kEntryCount][SECURITY_MAX_SID_SIZE];
  EXPLICIT_ACCESSA access[kEntryCount] = {};
  for (int i = 0; i < kEntryCount; ++i) {
    DWORD size = SECURITY_MAX_SID_SIZE;
    if (!CreateWellKnownSid(kEntries[i].sid, nullptr, sids[i], &size)) return nullptr;
    access[i].grfAccessPermissions = kEntries[i].access;
    access[i].grfAccessMode = SET_ACCESS;
    access[i].grfInheritance = kEntries[i].inheritance;
    access[i].Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access[i].Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    // The trustee holds only a pointer, so `sids` must live until SetEntriesInAcl has built the
    // list.
    access[i].Trustee.ptstrName = reinterpret_cast<LPSTR>(sids[i]);
  }
  PACL acl = nullptr;
  if (SetEntriesInAclA(kEntryCount, access, nullptr, &acl) != ERROR_SUCCESS) return nullptr;
  // SetEntriesInAcl allocates the list for the caller to release with LocalFree, which the deleter
  // of `UniqueAcl` does.
  return UniqueAcl(acl);
}

}  // namespace Pipe::Command
