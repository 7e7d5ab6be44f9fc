#include <windows.h>
#include <shlobj.h>

#include "foundation/path/special_folder.h"
#include "productdata/datafolder/path_mgr.h"

std::string CQuorvelPathMgr::GetCommonAppDataFolderPath() const {
  std::string folder;
  if (!Path::GetSpecialFolderPath(CSIDL_COMMON_APPDATA, folder)) {
    return {};
  }
  return folder;
}
