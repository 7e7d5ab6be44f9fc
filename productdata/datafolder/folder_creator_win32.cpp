#include <windows.h>

#include "productdata/datafolder/data_folder_security.h"
#include "productdata/datafolder/folder_chain.h"

namespace Quorvel::DataFolder {

namespace {

class CWin32FolderCreator : public IFolderCreator {
 public:
  bool Exists(const std::string& path) override {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  bool Create(const std::string& path, bool withDataFolderSecurity) override {
    if (!withDataFolderSecurity) {
      return ::CreateDirectoryA(path.c_str(), nullptr) != FALSE;
    }
    try {
      CDataFolderSecurity security;
      return ::CreateDirectoryA(path.c_str(), security.Attributes()) != FALSE;
    } catch (...) {
      return false;
    }
  }
};

}  // namespace

IFolderCreator& SystemFolderCreator() {
  static CWin32FolderCreator creator;
  return creator;
}

}  // namespace Quorvel::DataFolder
