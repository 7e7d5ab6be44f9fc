#include "productdata/datafolder/folder_chain.h"

#include "productdata/datafolder/path_mgr.h"

namespace Quorvel::DataFolder {

namespace {

bool IsBareDrive(const std::string& level) { return level.size() == 2 && level[1] == ':'; }

}  // namespace

int CreateFolderChain(const std::string& requested, IFolderCreator& creator, const std::string& guardRoot) {
  std::string path = requested;
  while (!path.empty() && RemoveTrailingBackslash(path) != path) {
    path = RemoveTrailingBackslash(path);
  }
  path += '\\';

  PinnedFolders held;
  int result = 1;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto byte = static_cast<unsigned char>(path[i]);
    if (Text::IsCp932LeadByte(byte)) {
      ++i;
      continue;
    }
    if (path[i] != '\\' || i == 0) {
      continue;
    }
    const std::string level = path.substr(0, i);
    const bool last = level.size() + 1 == path.size();
    if (!IsBelow(level, guardRoot)) {
      if (!IsBareDrive(level) && !creator.Exists(level)) {
        result = creator.Create(level, last) ? 1 : 0;
      }
    } else {
      PathInfo info;
      std::unique_ptr<IPinnedFolder> pin = creator.PinFolder(level, info);
      if (!info.exists) {
        result = creator.Create(level, last) ? 1 : 0;
        // Held from its creation on; someone may have put a link in its place meanwhile.
        pin = creator.PinFolder(level, info);
      }
      if (info.reparsePoint) {
        return 0;
      }
      if (pin) held.push_back(std::move(pin));
    }
    if (last) {
      break;
    }
  }
  return result;
}

int CreateDataFolder(IFolderCreator& creator, const std::string& guardRoot) {
  return CreateFolderChain(CQuorvelPathMgr().GetDataFolderPath(), creator, guardRoot);
}

int CreateDataFolder() {
  const CQuorvelPathMgr paths;
  return CreateDataFolder(SystemFolderCreator(), paths.GetCommonAppDataFolderPath());
}

}  // namespace Quorvel::DataFolder
