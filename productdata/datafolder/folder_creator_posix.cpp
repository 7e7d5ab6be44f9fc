#include <sys/stat.h>
#include <sys/types.h>

#include "productdata/datafolder/folder_chain.h"
#include "productdata/datafolder/native_path.h"

namespace Quorvel::DataFolder {

namespace {

// The native stand-in: the folder is the user's own, so no access list is set.
class CPosixFolderCreator : public IFolderCreator {
 public:
  bool Exists(const std::string& path) override {
    struct stat status {};
    return ::stat(ToNativePath(path).c_str(), &status) == 0;
  }
  std::unique_ptr<IPinnedFolder> PinFolder(const std::string& path, PathInfo& info) override {
    return PinSystemFolder(path, info);
  }
  bool Create(const std::string& path, bool) override { return ::mkdir(ToNativePath(path).c_str(), 0777) == 0; }
};

}  // namespace

IFolderCreator& SystemFolderCreator() {
  static CPosixFolderCreator creator;
  return creator;
}

}  // namespace Quorvel::DataFolder
