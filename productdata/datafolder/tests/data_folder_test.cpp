// Paths of the data folder and its files, code-page-932-aware backslash handling, and which
// levels of the folder chain are created with which security.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "productdata/datafolder/folder_chain.h"
#include "productdata/datafolder/path_mgr.h"

namespace {

using Quorvel::DataFolder::CreateFolderChain;
using Quorvel::DataFolder::IFolderCreator;

// "表" is 0x95 0x5C in code page 932: its trail byte is a backslash byte.
const std::string kHyou = "\x95\x5c";

TEST(PathText, TrailingBackslashesIgnoreTrailBytes) {
  struct Case {
    std::string path, added, removed;
  };
  const Case cases[] = {
      {"C:\\a", "C:\\a\\", "C:\\a"},
      {"C:\\a\\", "C:\\a\\", "C:\\a"},
      {"C:\\" + kHyou, "C:\\" + kHyou + "\\", "C:\\" + kHyou},
      {"", "\\", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddTrailingBackslash(c.path), c.added) << c.path;
    EXPECT_EQ(RemoveTrailingBackslash(c.path), c.removed) << c.path;
  }
}

TEST(PathText, AncestorFolders) {
  const std::string file = "C:\\a\\b\\file.dat";
  EXPECT_EQ(GetAncestorFolderPath(file, 0), file);
  EXPECT_EQ(GetAncestorFolderPath(file, 1), "C:\\a\\b");
  EXPECT_EQ(GetAncestorFolderPath(file, 2), "C:\\a");
  EXPECT_EQ(GetAncestorFolderPath(file, 3), "C:\\");
  EXPECT_EQ(GetAncestorFolderPath(file, 5), "C:\\");
  EXPECT_EQ(GetAncestorFolderPath("C:\\a\\b\\", 1), "C:\\a");
  // A trail byte 0x5C does not split the name.
  EXPECT_EQ(GetAncestorFolderPath("C:\\x" + kHyou + "\\f", 1), "C:\\x" + kHyou);
  EXPECT_EQ(GetAncestorFolderPath("C:\\x" + kHyou, 1), "C:\\");
}

TEST(PathManager, FilesLieInTheDataFolderInCodePage932) {
  CQuorvelPathMgr paths;
  const std::string root = RemoveTrailingBackslash(paths.GetCommonAppDataFolderPath());
  ASSERT_FALSE(root.empty());
  const std::string folder = root + "\\Orlenby\\Tavi \x83\x7e\x83\x8b\x83\x5f\x83\x93 Pro";
  EXPECT_EQ(paths.GetMakerFolderPath(), root + "\\Orlenby");
  EXPECT_EQ(paths.GetDataFolderPath(), folder);
  const std::pair<std::string, std::string> files[] = {
      {paths.GetSettingFilePath(), "setting.dat"},       {paths.GetInstallSettingFilePath(), "installSetting.dat"},
      {paths.GetDownLoadSettingFilePath(), "downLoadSetting.dat"}, {paths.GetImportedFilePath(), "Imported.dat"},
      {paths.GetSignInFilePath(), "signIn.dat"},         {paths.GetOneTimeFilePath(), "oneTime.dat"},
  };
  for (const auto& file : files) EXPECT_EQ(file.first, folder + "\\" + file.second);
#ifdef _WIN32
  EXPECT_EQ(paths.GetSettingFilePath(),
            "C:\\ProgramData\\Orlenby\\Tavi \x83\x7e\x83\x8b\x83\x5f\x83\x93 Pro\\setting.dat");
#endif
}

class CRecordingCreator : public IFolderCreator {
 public:
  std::set<std::string> existing;
  std::vector<std::pair<std::string, bool>> created;
  bool fail = false;
  bool Exists(const std::string& path) override { return existing.count(path) != 0; }
  bool Create(const std::string& path, bool secured) override {
    created.emplace_back(path, secured);
    if (fail) return false;
    existing.insert(path);
    return true;
  }
};

TEST(FolderChain, CreatesMissingLevelsAndSecuresOnlyTheLast) {
  struct Case {
    const char* what;
    std::set<std::string> existing;
    std::vector<std::pair<std::string, bool>> created;
  };
  const std::string data = "C:\\ProgramData\\Orlenby\\Tavi " + kHyou + " Pro";
  const Case cases[] = {
      {"all there", {"C:\\ProgramData", "C:\\ProgramData\\Orlenby", data}, {}},
      {"maker folder there", {"C:\\ProgramData", "C:\\ProgramData\\Orlenby"}, {{data, true}}},
      {"only the root", {"C:\\ProgramData"}, {{"C:\\ProgramData\\Orlenby", false}, {data, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRecordingCreator creator;
    creator.existing = c.existing;
    EXPECT_NE(CreateFolderChain(data + "\\\\", creator), 0);
    EXPECT_EQ(creator.created, c.created);
  }
}

TEST(FolderChain, ResultIsThatOfTheLastCreation) {
  CRecordingCreator creator;
  creator.existing = {"C:\\ProgramData"};
  creator.fail = true;
  EXPECT_EQ(CreateFolderChain("C:\\ProgramData\\x\\y", creator), 0);
  // The drive itself is never created.
  for (const auto& level : creator.created) EXPECT_NE(level.first, "C:");
}

}  // namespace
