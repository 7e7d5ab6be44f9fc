// Paths of the data folder and its files, code-page-932-aware backslash handling, and which
// levels of the folder chain are created with which security.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "productdata/datafolder/folder_chain.h"
#include "productdata/datafolder/path_mgr.h"
#ifdef _WIN32
#include <stdexcept>

#include "productdata/datafolder/common_appdata.h"
#endif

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
  std::set<std::string> linked;
  std::vector<std::pair<std::string, bool>> created;
  std::multiset<std::string> held;
  std::vector<std::multiset<std::string>> heldAtCreation;
  bool fail = false;

  class CHeld : public Quorvel::DataFolder::IPinnedFolder {
   public:
    CHeld(CRecordingCreator& owner, std::string path) : m_owner(owner), m_path(std::move(path)) { m_owner.held.insert(m_path); }
    ~CHeld() override { m_owner.held.erase(m_owner.held.find(m_path)); }

   private:
    CRecordingCreator& m_owner;
    std::string m_path;
  };

  bool Exists(const std::string& path) override { return existing.count(path) != 0 || linked.count(path) != 0; }
  std::unique_ptr<Quorvel::DataFolder::IPinnedFolder> PinFolder(const std::string& path,
                                                                Quorvel::DataFolder::PathInfo& info) override {
    info = Quorvel::DataFolder::PathInfo{};
    info.exists = Exists(path);
    info.directory = info.exists;
    info.reparsePoint = linked.count(path) != 0;
    if (!info.exists) return nullptr;
    return std::make_unique<CHeld>(*this, path);
  }
  bool Create(const std::string& path, bool secured) override {
    created.emplace_back(path, secured);
    heldAtCreation.push_back(held);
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
    EXPECT_NE(CreateFolderChain(data + "\\\\", creator, "C:\\ProgramData"), 0);
    EXPECT_EQ(creator.created, c.created);
  }
}

TEST(FolderChain, ResultIsThatOfTheLastCreation) {
  CRecordingCreator creator;
  creator.existing = {"C:\\ProgramData"};
  creator.fail = true;
  EXPECT_EQ(CreateFolderChain("C:\\ProgramData\\x\\y", creator, "C:\\ProgramData"), 0);
  // The drive itself is never created.
  for (const auto& level : creator.created) EXPECT_NE(level.first, "C:");
}

TEST(FolderChain, ALinkBelowTheRootEndsTheChainBeforeAnythingIsCreatedInIt) {
  const std::string maker = "C:\\ProgramData\\Orlenby";
  const std::string data = maker + "\\Tavi " + kHyou + " Pro";
  struct Case {
    const char* what;
    std::set<std::string> existing;
    std::set<std::string> linked;
    std::vector<std::pair<std::string, bool>> created;
  } const cases[] = {
      {"maker folder is a link", {"C:\\ProgramData"}, {maker}, {}},
      {"data folder is a link", {"C:\\ProgramData", maker}, {data}, {}},
      // The root belongs to the system; what it is does not matter here.
      {"the root is a link", {}, {"C:\\ProgramData"}, {{maker, false}, {data, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRecordingCreator creator;
    creator.existing = c.existing;
    creator.linked = c.linked;
    EXPECT_EQ(CreateFolderChain(data, creator, "C:\\ProgramData") != 0, c.created.size() == 2);
    EXPECT_EQ(creator.created, c.created);
  }
}

TEST(FolderChain, EachLevelBelowTheRootIsHeldWhileTheNextIsCreated) {
  const std::string maker = "C:\\ProgramData\\Orlenby";
  const std::string data = maker + "\\Tavi " + kHyou + " Pro";
  CRecordingCreator creator;
  creator.existing = {"C:\\ProgramData"};
  EXPECT_NE(CreateFolderChain(data, creator, "C:\\ProgramData"), 0);
  ASSERT_EQ(creator.heldAtCreation.size(), 2u);
  EXPECT_TRUE(creator.heldAtCreation[0].empty());
  EXPECT_EQ(creator.heldAtCreation[1], (std::multiset<std::string>{maker}));
  EXPECT_TRUE(creator.held.empty());
}

#ifdef _WIN32
// Without its special folder the data folder has no place: never the root of the current drive.
TEST(PathManager, AnUnreadableCommonAppDataFolderIsAnError) {
  struct CPaths : Path::ISystemPaths {
    bool works = false;
    std::string answer;
    bool GetSpecialFolderPath(int csidl, std::string& path) override {
      EXPECT_EQ(csidl, 0x23);
      if (works) path = answer;
      return works;
    }
    bool GetModuleFileName(std::string&) override { return false; }
  } paths;
  EXPECT_THROW(Quorvel::DataFolder::CommonAppDataFolder(paths), std::runtime_error);
  paths.works = true;
  EXPECT_THROW(Quorvel::DataFolder::CommonAppDataFolder(paths), std::runtime_error) << "an empty answer";
  paths.answer = "D:\\Data";
  EXPECT_EQ(Quorvel::DataFolder::CommonAppDataFolder(paths), "D:\\Data");
}
#endif

}  // namespace
