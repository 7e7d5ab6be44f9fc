#include "productdata/datafolder/folder_pin.h"

#include "productdata/datafolder/path_text.h"

namespace Quorvel::DataFolder {

bool IsBelow(const std::string& path, const std::string& root) {
  const std::string base = RemoveTrailingBackslash(root);
  return !base.empty() && path.size() > base.size() + 1 && path.compare(0, base.size(), base) == 0 &&
         path[base.size()] == '\\';
}

std::string PinFolderChain(IFolderPinner& pinner, const std::string& folder, const std::string& root,
                           PinnedFolders& pinned) {
  pinned.clear();
  std::vector<std::string> levels;
  std::string level = RemoveTrailingBackslash(folder);
  if (!IsBelow(level, root)) {
    levels.push_back(level);
  } else {
    while (IsBelow(level, root)) {
      levels.push_back(level);
      std::string up = GetAncestorFolderPath(level, 1);
      if (up.size() >= level.size()) break;
      level = std::move(up);
    }
  }
  for (auto at = levels.rbegin(); at != levels.rend(); ++at) {
    PathInfo info;
    std::unique_ptr<IPinnedFolder> pin = pinner.PinFolder(*at, info);
    if (info.reparsePoint) {
      pinned.clear();
      return *at;
    }
    if (pin) pinned.push_back(std::move(pin));
  }
  return std::string();
}

}  // namespace Quorvel::DataFolder
