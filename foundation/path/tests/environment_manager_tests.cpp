#include "foundation/path/environment_manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace {

// Folders by id as this test wants them; ids it does not know are not found.
class CFakePaths : public Path::ISystemPaths {
 public:
  std::map<int, std::string> folders;
  std::string module = "C:\\Program Files\\Product\\prog.exe";
  bool moduleFound = true;
  int moduleCalls = 0;

  bool GetSpecialFolderPath(int csidl, std::string& path) override {
    const auto it = folders.find(csidl);
    if (it == folders.end()) return false;
    path = it->second;
    return true;
  }
  bool GetModuleFileName(std::string& path) override {
    ++moduleCalls;
    if (!moduleFound) return false;
    path = module;
    return true;
  }
};

std::string Expanded(Path::CEnvironmentManager& manager, const std::string& text) {
  std::string out = "unset";
  EXPECT_EQ(manager.Expand(text, out), 1) << text;
  return out;
}

TEST(EnvironmentManager, EveryPlaceholderStandsForItsFolder) {
  // The table as written down for the product, kept apart from the code's own.
  const std::pair<const char*, int> table[] = {
      {"<CSIDL_DESKTOP>", 0x00},          {"<CSIDL_MYPICTURES>", 0x27},
      {"<CSIDL_MYMUSIC>", 0x0D},          {"<CSIDL_PERSONAL>", 0x05},
      {"<CSIDL_APPDATA>", 0x1A},          {"<CSIDL_LOCAL_APPDATA>", 0x1C},
      {"<CSIDL_PROFILE>", 0x28},          {"<CSIDL_COMMON_PICTURES>", 0x36},
      {"<CSIDL_COMMON_MUSIC>", 0x35},     {"<CSIDL_COMMON_VIDEO>", 0x37},
      {"<CSIDL_COMMON_DOCUMENTS>", 0x2E}, {"<CSIDL_COMMON_DESKTOPDIRECTORY>", 0x19},
      {"<CSIDL_COMMON_APPDATA>", 0x23},   {"<CSIDL_SYSTEM>", 0x25},
      {"<CSIDL_WINDOWS>", 0x24},
  };
  CFakePaths paths;
  for (const auto& [text, csidl] : table) {
    char folder[16];
    std::snprintf(folder, sizeof folder, "F%02X", csidl);
    paths.folders[csidl] = folder;
  }
  Path::CEnvironmentManager manager(&paths);
  for (const auto& [text, csidl] : table) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "F%02X\\file", csidl);
    EXPECT_EQ(Expanded(manager, std::string(text) + "\\file"), expected) << text;
  }
}

TEST(EnvironmentManager, ExpansionCases) {
  CFakePaths paths;
  paths.folders[0x23] = "C:\\ProgramData";
  paths.folders[0x1A] = "";  // found but empty
  Path::CEnvironmentManager manager(&paths);
  struct Case {
    const char* text;
    const char* expected;
  };
  for (const Case& c : {
           Case{"<CSIDL_COMMON_APPDATA>\\Data", "C:\\ProgramData\\Data"},
           Case{"<csidl_common_appdata>\\Data", "C:\\ProgramData\\Data"},
           Case{"<CSIDL_MYMUSIC>\\x", "<CSIDL_MYMUSIC>\\x"},  // folder not found
           Case{"<CSIDL_APPDATA>\\x", "<CSIDL_APPDATA>\\x"},  // folder empty
           Case{"<ModuleFileName>", "<ModuleFileName>"},      // switch off
           Case{"", ""},
       }) {
    EXPECT_EQ(Expanded(manager, c.text), c.expected) << c.text;
  }
  EXPECT_EQ(paths.moduleCalls, 0);
}

TEST(EnvironmentManager, ModuleFileNameWhenSwitchedOn) {
  CFakePaths paths;
  Path::CEnvironmentManager manager(&paths);
  EXPECT_EQ(manager.GetModuleFileNameSwitch(), 0);
  manager.SetModuleFileNameSwitch(1);
  EXPECT_EQ(Expanded(manager, "<modulefilename>.log"), "C:\\Program Files\\Product\\prog.exe.log");
  paths.moduleFound = false;
  std::string out = "kept";
  EXPECT_EQ(manager.Expand("<ModuleFileName>", out), 0);
  EXPECT_EQ(out, "kept");
}

TEST(EnvironmentManager, FoldsFoldersBackToPlaceholders) {
  CFakePaths paths;
  paths.folders[0x28] = "C:\\users\\me";
  paths.folders[0x1A] = "C:\\users\\me\\AppData\\Roaming";
  Path::CEnvironmentManager manager(&paths);
  std::string out;
  ASSERT_EQ(manager.Replace("c:\\Users\\me\\appdata\\roaming\\x;C:\\users\\me\\y", out, 0), 1);
  EXPECT_EQ(out, "<CSIDL_APPDATA>\\x;<CSIDL_PROFILE>\\y");
}

TEST(EnvironmentManager, FolderHoldingItsOwnPlaceholderDoesNotLoop) {
  CFakePaths paths;
  paths.folders[0x23] = "<CSIDL_COMMON_APPDATA>\\deeper";
  Path::CEnvironmentManager manager(&paths);
  EXPECT_EQ(Expanded(manager, "<CSIDL_COMMON_APPDATA>"), "<CSIDL_COMMON_APPDATA>\\deeper");
}

}  // namespace
