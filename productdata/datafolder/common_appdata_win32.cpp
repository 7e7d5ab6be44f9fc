#include <windows.h>
#include <shlobj.h>

#include <stdexcept>

#include "productdata/datafolder/common_appdata.h"
#include "productdata/datafolder/path_mgr.h"

namespace Quorvel::DataFolder {

std::string CommonAppDataFolder(Path::ISystemPaths& paths) {
  std::string folder;
  if (!paths.GetSpecialFolderPath(CSIDL_COMMON_APPDATA, folder) || RemoveTrailingBackslash(folder).empty()) {
    throw std::runtime_error("the common application-data folder cannot be read");
  }
  return folder;
}

}  // namespace Quorvel::DataFolder

std::string CQuorvelPathMgr::GetCommonAppDataFolderPath() const {
  return Quorvel::DataFolder::CommonAppDataFolder(Path::SystemPaths());
}
