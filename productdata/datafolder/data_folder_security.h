// The data folder's access list: four explicit entries, trustees by well-known SID so that the
// list is the same on Windows in every language.
//   CREATOR OWNER   full control  inherit only, to sub-folders and files
//   SYSTEM          full control  this folder, sub-folders and files
//   Administrators  full control  this folder, sub-folders and files
//   INTERACTIVE     modify        this folder, sub-folders and files
#pragma once

#include <windows.h>

#include "framework/security_attributes.h"

namespace Quorvel::DataFolder {

inline constexpr DWORD kFullControl = 0x1F01FF;
inline constexpr DWORD kModify = 0x1301FF;

class CDataFolderSecurity {
 public:
  // Throws std::runtime_error when the list cannot be built.
  CDataFolderSecurity();

  // Not inheritable by child processes.
  SECURITY_ATTRIBUTES* Attributes() { return m_attributes.Get(); }
  PACL Dacl() const { return m_attributes.Acl(); }

 private:
  Framework::CSecurityAttributes m_attributes;
};

}  // namespace Quorvel::DataFolder
