#include "productdata/datafolder/path_mgr.h"

namespace {

constexpr char kMakerFolder[] = "Orlenby";
// "Tavi ミルダン Pro" in code page 932.
constexpr char kDataFolder[] = "Tavi \x83\x7e\x83\x8b\x83\x5f\x83\x93 Pro";

}  // namespace

std::string CQuorvelPathMgr::GetMakerFolderPath() const {
  return RemoveTrailingBackslash(GetCommonAppDataFolderPath()) + '\\' + kMakerFolder;
}

std::string CQuorvelPathMgr::GetDataFolderPath() const { return GetMakerFolderPath() + '\\' + kDataFolder; }
