#include <windows.h>

#include "framework/handle.h"
#include "productdata/datafolder/folder_pin.h"

namespace Quorvel::DataFolder {

namespace {

class CPinnedFolder : public IPinnedFolder {
 public:
  explicit CPinnedFolder(Framework::CHandle handle) : m_handle(std::move(handle)) {}

 private:
  Framework::CHandle m_handle;
};

}  // namespace

std::unique_ptr<IPinnedFolder> PinSystemFolder(const std::string& path, PathInfo& info) {
  info = PathInfo{};
  // No FILE_SHARE_DELETE: while we hold it, nobody can rename the folder or put a junction in
  // its place. The entry itself is opened, a junction included, never what it points to.
  Framework::CHandle handle(::CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                          nullptr));
  if (!handle.IsValid()) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      // There, but it cannot be held: treat it like a link, never as absent.
      info.exists = true;
      info.reparsePoint = true;
    }
    return nullptr;
  }
  BY_HANDLE_FILE_INFORMATION facts{};
  if (!::GetFileInformationByHandle(handle.Get(), &facts)) {
    info.exists = true;
    info.reparsePoint = true;
    return nullptr;
  }
  info.exists = true;
  info.directory = (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  info.reparsePoint = (facts.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  return std::make_unique<CPinnedFolder>(std::move(handle));
}

}  // namespace Quorvel::DataFolder
