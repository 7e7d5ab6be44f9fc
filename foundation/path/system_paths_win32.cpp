#include <windows.h>
#include <shlobj.h>

#include "foundation/path/environment_manager.h"
#include "foundation/path/module_path.h"
#include "foundation/path/special_folder.h"
#include "framework/handle.h"

#include <utility>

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

bool GetModulePath(HMODULE module, std::string& path) {
  std::string buffer(512, '\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameA(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return false;
    // A name that fills the buffer may have been cut short.
    if (length < buffer.size()) {
      buffer.resize(length);
      path = std::move(buffer);
      return true;
    }
    if (buffer.size() >= (std::size_t{1} << 30)) return false;
    buffer.assign(buffer.size() * 2, '\0');
  }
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
