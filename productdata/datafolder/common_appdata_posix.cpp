#include <cstdlib>

#include "productdata/datafolder/path_mgr.h"

std::string CQuorvelPathMgr::GetCommonAppDataFolderPath() const {
  const char* folder = std::getenv("PRODUCT_COMMON_APPDATA");
  return folder != nullptr && *folder != '\0' ? folder : "/var/tmp/ProgramData";
}
