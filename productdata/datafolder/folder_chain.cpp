#include "productdata/datafolder/folder_chain.h"

#include "productdata/datafolder/path_mgr.h"

namespace Quorvel::DataFolder {

namespace {

bool IsBareDrive(const std::string& level) { return level.size() == 2 && level[1] == ':'; }

}  // namespace

int CreateFolderChain(const std::string& requested, IFolderCreator& creator) {
  std::string path = requested;
  while (!path.empty() && RemoveTrailingBackslash(path) != path) {
    path = RemoveTrailingBackslash(path);
  }
  path += '\\';

  int result = 1;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto byte = static_cast<unsigned char>(path[i]);
    if (IsCp932LeadByte(byte)) {
      ++i;
      continue;
    }
    if (path[i] != '\\' || i == 0) {
      continue;
    }
    const std::string level = path.substr(0, i);
    const bool last = level.size() + 1 == path.size();
    if (!IsBareDrive(level) && !creator.Exists(level)) {
      result = creator.Create(level, last) ? 1 : 0;
    }
    if (last) {
      break;
    }
  }
  return result;
}

int CreateDataFolder(IFolderCreator& creator) { return CreateFolderChain(CQuorvelPathMgr().GetDataFolderPath(), creator); }

int CreateDataFolder() { return CreateDataFolder(SystemFolderCreator()); }

}  // namespace Quorvel::DataFolder
