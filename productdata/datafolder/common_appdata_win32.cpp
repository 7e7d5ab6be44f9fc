#include <windows.h>
#include <shlobj.h>

#include "productdata/datafolder/path_mgr.h"

std::string CQuorvelPathMgr::GetCommonAppDataFolderPath() const {
  char folder[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) {
    return {};
  }
  return folder;
}
