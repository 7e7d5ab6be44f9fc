// Holding the folders on the way to a data file. Interactive users may change the data folder,
// and SYSTEM opens, creates and deletes fixed names inside it: a junction planted at any level
// below the common application-data folder would send those operations elsewhere. So every
// level is opened as the entry itself, checked, and held open until the work below it is done.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Quorvel::DataFolder {

struct PathInfo {
  bool exists = false;
  bool directory = false;
  bool reparsePoint = false;
};

// A folder held open so that it cannot be renamed, replaced or removed; released when destroyed.
class IPinnedFolder {
 public:
  virtual ~IPinnedFolder() = default;
};

using PinnedFolders = std::vector<std::unique_ptr<IPinnedFolder>>;

class IFolderPinner {
 public:
  virtual ~IFolderPinner() = default;
  // Opens the folder entry itself, never what a link points to, describes it in `info` and keeps
  // it in place while the answer lives. Null when there is nothing to hold; an entry that is
  // there but cannot be held is described as a link.
  virtual std::unique_ptr<IPinnedFolder> PinFolder(const std::string& path, PathInfo& info) = 0;
};

// The platform's: on Windows the entry is opened without FILE_SHARE_DELETE, so that it can be
// neither renamed nor replaced while it is held.
std::unique_ptr<IPinnedFolder> PinSystemFolder(const std::string& path, PathInfo& info);

// True when `path` lies strictly below `root` (compared as code-page-932 text, case-sensitive).
bool IsBelow(const std::string& path, const std::string& root);

// Holds every folder strictly below `root` on the way down to `folder` itself, from the top
// down, each one held while the ones below it are checked; just `folder` when it is not below
// `root`. Answers the first level that is a link (nothing is held then), or an empty string.
// A missing level is skipped: it shows up when the file below it cannot be opened or created.
std::string PinFolderChain(IFolderPinner& pinner, const std::string& folder, const std::string& root,
                           PinnedFolders& pinned);

}  // namespace Quorvel::DataFolder
