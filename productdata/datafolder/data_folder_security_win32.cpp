#include "productdata/datafolder/data_folder_security.h"

#include <aclapi.h>

#include <stdexcept>

namespace Quorvel::DataFolder {

namespace {

struct SidBuffer {
  BYTE bytes[SECURITY_MAX_SID_SIZE];
};

void MakeSid(WELL_KNOWN_SID_TYPE type, SidBuffer& sid) {
  DWORD size = sizeof sid.bytes;
  if (!::CreateWellKnownSid(type, nullptr, sid.bytes, &size)) {
    throw std::runtime_error("cannot build a well-known SID");
  }
}

void Entry(EXPLICIT_ACCESSA& entry, SidBuffer& sid, DWORD rights, DWORD inheritance) {
  entry = {};
  entry.grfAccessPermissions = rights;
  entry.grfAccessMode = SET_ACCESS;
  entry.grfInheritance = inheritance;
  entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  entry.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
  entry.Trustee.ptstrName = reinterpret_cast<LPSTR>(sid.bytes);
}

}  // namespace

CDataFolderSecurity::CDataFolderSecurity() {
  SidBuffer creatorOwner, system, administrators, interactive;
  MakeSid(WinCreatorOwnerSid, creatorOwner);
  MakeSid(WinLocalSystemSid, system);
  MakeSid(WinBuiltinAdministratorsSid, administrators);
  MakeSid(WinInteractiveSid, interactive);

  const DWORD toAll = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
  EXPLICIT_ACCESSA entries[4];
  Entry(entries[0], creatorOwner, kFullControl, toAll | INHERIT_NO_PROPAGATE | INHERIT_ONLY);
  Entry(entries[1], system, kFullControl, toAll);
  Entry(entries[2], administrators, kFullControl, toAll);
  Entry(entries[3], interactive, kModify, toAll);

  if (::SetEntriesInAclA(4, entries, nullptr, &m_dacl) != ERROR_SUCCESS) {
    m_dacl = nullptr;
    throw std::runtime_error("cannot build the data folder's access list");
  }
  if (!::InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION) ||
      !::SetSecurityDescriptorDacl(&m_descriptor, TRUE, m_dacl, FALSE)) {
    ::LocalFree(m_dacl);
    m_dacl = nullptr;
    throw std::runtime_error("cannot build the data folder's security descriptor");
  }
  m_attributes.nLength = sizeof m_attributes;
  m_attributes.lpSecurityDescriptor = &m_descriptor;
  m_attributes.bInheritHandle = FALSE;
}

CDataFolderSecurity::~CDataFolderSecurity() {
  if (m_dacl != nullptr) {
    ::LocalFree(m_dacl);
  }
}

}  // namespace Quorvel::DataFolder
