#include <windows.h>
#include <shlobj.h>

#include "foundation/path/environment_manager.h"
#include "foundation/path/special_folder.h"
#include "framework/handle.h"

namespace Path {

bool GetSpecialFolderPath(int csidl, std::string& path) {
  LPITEMIDLIST items = nullptr;
  if (FAILED(::SHGetSpecialFolderLocation(nullptr, csidl, &items)) || items == nullptr) return false;
  Framework::CCoTaskMemory owner(items);
  char buffer[512] = {};
  if (!::SHGetPathFromIDListA(items, buffer)) return false;
  path = buffer;
  return true;
}

namespace {

class CSystemPaths : public ISystemPaths {
 public:
  bool GetSpecialFolderPath(int csidl, std::string& path) override { return Path::GetSpecialFolderPath(csidl, path); }
  bool GetModuleFileName(std::string& path) override {
    char buffer[512];
    const DWORD length = ::GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    // A path that fills the buffer was cut short.
    if (length == 0 || length >= sizeof buffer) return false;
    path.assign(buffer, length);
    return true;
  }
};

}  // namespace

ISystemPaths& SystemPaths() {
  static CSystemPaths paths;
  return paths;
}

}  // namespace Path
