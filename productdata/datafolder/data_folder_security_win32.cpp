#include "productdata/datafolder/data_folder_security.h"

#include <stdexcept>

namespace Quorvel::DataFolder {

CDataFolderSecurity::CDataFolderSecurity() {
  const DWORD toAll = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
  const DWORD built = m_attributes.Build({
      {WinCreatorOwnerSid, kFullControl, toAll | INHERIT_NO_PROPAGATE | INHERIT_ONLY},
      {WinLocalSystemSid, kFullControl, toAll},
      {WinBuiltinAdministratorsSid, kFullControl, toAll},
      {WinInteractiveSid, kModify, toAll},
  });
  if (built != ERROR_SUCCESS) {
    throw std::runtime_error("cannot build the data folder's access list");
  }
}

}  // namespace Quorvel::DataFolder
