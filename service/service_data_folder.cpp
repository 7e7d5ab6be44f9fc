#include "service/service_data_folder.h"

#include <windows.h>
#include <shlobj.h>

namespace Service {

std::string ServiceDataFolder() {
  char folder[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) return {};
  // "Orlenby\Tavi ミルダン Pro\" in code page 932.
  return std::string(folder) + "\\Orlenby\\Tavi \x83\x7e\x83\x8b\x83\x5f\x83\x93 Pro\\";
}

}  // namespace Service
