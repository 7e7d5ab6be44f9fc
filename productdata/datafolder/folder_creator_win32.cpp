#include "productdata/datafolder/win32_folder_creator.h"

#include "productdata/datafolder/data_folder_security.h"

namespace Quorvel::DataFolder {

namespace {

BOOL SystemCreateDirectory(LPCSTR path, LPSECURITY_ATTRIBUTES attributes, void*) {
  return ::CreateDirectoryA(path, attributes);
}

class CWin32FolderCreator : public IFolderCreator {
 public:
  CWin32FolderCreator(CreateDirectoryFunction createDirectory, void* context)
      : m_createDirectory(createDirectory), m_context(context) {}

  bool Exists(const std::string& path) override {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  std::unique_ptr<IPinnedFolder> PinFolder(const std::string& path, PathInfo& info) override {
    return PinSystemFolder(path, info);
  }

  bool Create(const std::string& path, bool withDataFolderSecurity) override {
    if (!withDataFolderSecurity) {
      return m_createDirectory(path.c_str(), nullptr, m_context) != FALSE;
    }
    try {
      CDataFolderSecurity security;
      return m_createDirectory(path.c_str(), security.Attributes(), m_context) != FALSE;
    } catch (...) {
      return false;
    }
  }

 private:
  CreateDirectoryFunction m_createDirectory;
  void* m_context;
};

}  // namespace

std::unique_ptr<IFolderCreator> MakeWin32FolderCreator(CreateDirectoryFunction createDirectory, void* context) {
  return std::make_unique<CWin32FolderCreator>(createDirectory, context);
}

IFolderCreator& SystemFolderCreator() {
  static CWin32FolderCreator creator(&SystemCreateDirectory, nullptr);
  return creator;
}

}  // namespace Quorvel::DataFolder
