#include "foundation/path/environment_manager.h"

#include "foundation/path/replace_no_case.h"

namespace Path {

namespace {

struct Placeholder {
  const char* text;
  int csidl;
};

// In this order: a folder inside another (the application data inside the profile) comes
// before the folder around it, so that folding back finds the longer one first.
constexpr Placeholder kPlaceholders[] = {
    {"<CSIDL_DESKTOP>", 0x00},
    {"<CSIDL_MYPICTURES>", 0x27},
    {"<CSIDL_MYMUSIC>", 0x0D},
    {"<CSIDL_PERSONAL>", 0x05},
    {"<CSIDL_APPDATA>", 0x1A},
    {"<CSIDL_LOCAL_APPDATA>", 0x1C},
    {"<CSIDL_PROFILE>", 0x28},
    {"<CSIDL_COMMON_PICTURES>", 0x36},
    {"<CSIDL_COMMON_MUSIC>", 0x35},
    {"<CSIDL_COMMON_VIDEO>", 0x37},
    {"<CSIDL_COMMON_DOCUMENTS>", 0x2E},
    {"<CSIDL_COMMON_DESKTOPDIRECTORY>", 0x19},
    {"<CSIDL_COMMON_APPDATA>", 0x23},
    {"<CSIDL_SYSTEM>", 0x25},
    {"<CSIDL_WINDOWS>", 0x24},
};

constexpr char kModuleFileName[] = "<ModuleFileName>";

void Swap(std::string& text, const std::string& placeholder, const std::string& value, int direction) {
  if (direction == 1)
    ReplaceNoCase(text, placeholder, value);
  else
    ReplaceNoCase(text, value, placeholder);
}

}  // namespace

CEnvironmentManager::CEnvironmentManager(ISystemPaths* paths) noexcept : m_paths(paths ? paths : &SystemPaths()) {}

int CEnvironmentManager::Expand(const std::string& path, std::string& out) { return Replace(path, out, 1); }

int CEnvironmentManager::Replace(const std::string& path, std::string& out, int direction) {
  try {
    std::string text = path;
    if (!text.empty()) {
      if (m_moduleFileName == 1) {
        std::string module;
        if (!m_paths->GetModuleFileName(module)) return 0;
        Swap(text, kModuleFileName, module, direction);
      }
      for (const Placeholder& entry : kPlaceholders) {
        std::string folder;
        if (!m_paths->GetSpecialFolderPath(entry.csidl, folder) || folder.empty()) continue;
        Swap(text, entry.text, folder, direction);
      }
    }
    out = std::move(text);
    return 1;
  } catch (...) {
    return 0;
  }
}

}  // namespace Path
