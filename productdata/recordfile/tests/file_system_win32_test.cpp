// Under Wine: the real file calls behind the record file, in a folder of this program's own.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "productdata/datafolder/path_text.h"
#include "productdata/recordfile/encrypted_record_file.h"
#include "productdata/recordfile/record_file_error.h"

namespace {

using namespace Quorvel::RecordFile;
using Quorvel::MachineID::CData;

// Exercises the real Windows file calls through CEncryptedRecordFile and, for single operations,
// through SystemFileSystem directly. SetUp makes a root and one folder below it, and the root is
// passed as the guard root, so only the inner folder lies below it. Tests open competing handles
// or add hard links with plain API calls, then check the error kind, the names left in the folder
// and the record that reads back.
class Win32RecordFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    // The pointer size in bits ends the name, 32 or 64, so builds of both kinds do not share a
    // folder.
    root = RemoveTrailingBackslash(temp) + "\\recordfile_win32_test_" + std::to_string(sizeof(void*) * 8);
    folder = root + "\\Tavi \x83\x7e\x83\x8b\x83\x5f\x83\x93 Pro";
    path = folder + "\\setting.dat";
    // Clears what an interrupted run left behind; CreateDirectoryA fails on an existing folder,
    // and the asserts below would stop the test.
    Clean();
    ASSERT_TRUE(::CreateDirectoryA(root.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    key.words = {9, 8, 7, 6, 5, 4, 3, 2};
  }
  void TearDown() override { Clean(); }

  void Clean() {
    // Files go first, then the folder, then the root, because RemoveDirectoryA removes only empty
    // folders. Results are ignored, since on a first run nothing is there.
    for (const std::string& name : Names()) ::DeleteFileA((folder + "\\" + name).c_str());
    ::RemoveDirectoryA(folder.c_str());
    ::RemoveDirectoryA(root.c_str());
  }

  std::vector<std::string> Names() { return SystemFileSystem().ListNames(folder); }

  void Write(const CData& content) {
    CEncryptedRecordFile file(path, key, CDataFiles(SystemFileSystem(), root, Quorvel::DataFolder::SystemFolderCreator()));
    Object::CObject<Quorvel::MachineID::CSerializer> serializer(new Quorvel::MachineID::CSerializer(&content));
    file.Write(*serializer);
  }

  CData Read() {
    CData out;
    CEncryptedRecordFile file(path, key, CDataFiles(SystemFileSystem(), root, Quorvel::DataFolder::SystemFolderCreator()));
    Object::CObject<Quorvel::MachineID::CParser> parser(new Quorvel::MachineID::CParser(&out));
    file.Read(*parser);
    return out;
  }

  std::string root, folder, path;
  CData key;
};

CData Content(std::uint16_t first) {
  CData content;
  content.words[0] = first;
  return content;
}

TEST_F(Win32RecordFile, ReplacingLeavesOnlyTheTargetAndReadsBack) {
  Write(Content(1));
  Write(Content(2));
  EXPECT_EQ(Read(), Content(2));
  // The second save goes through a new file that takes over the target's name, so no temporary
  // name may remain.
  EXPECT_EQ(Names(), std::vector<std::string>{"setting.dat"});
}

TEST_F(Win32RecordFile, WriterGivesUpWhileAReaderHoldsTheFileAndLeavesItIntact) {
  Write(Content(1));
  // Shares reading but not deletion, so the target cannot be replaced while this handle is open.
  HANDLE reader = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  try {
    Write(Content(2));
    ADD_FAILURE() << "replaced a file that a reader holds";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.GetKind(), CFileException::kSharing);
  }
  ::CloseHandle(reader);
  // The handle had to be closed first; then the old record reads back, which shows that giving up
  // left the target whole.
  EXPECT_EQ(Read(), Content(1));
  EXPECT_EQ(Names(), std::vector<std::string>{"setting.dat"});
}

TEST_F(Win32RecordFile, FileWithASecondHardLinkIsRefused) {
  Write(Content(1));
  const std::string second = folder + "\\planted.dat";
  // Raises the file's link count to 2, so reading by the original name has to fail too.
  ASSERT_TRUE(::CreateHardLinkA(second.c_str(), path.c_str(), nullptr));
  try {
    Read();
    ADD_FAILURE() << "read through a second link";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.GetKind(), CFileException::kLinkRefused);
  }
}

TEST_F(Win32RecordFile, DeleteRemovesTheEntryThroughItsHandle) {
  Write(Content(1));
  EXPECT_EQ(SystemFileSystem().Delete(path), FsError::kNone);
  EXPECT_TRUE(Names().empty());
  // A second delete tells a missing file apart from a successful removal.
  EXPECT_EQ(SystemFileSystem().Delete(path), FsError::kNotFound);
  try {
    Read();
    ADD_FAILURE() << "read a deleted file";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.GetKind(), CFileException::kNotFound);
  }
}

TEST_F(Win32RecordFile, CreateNewNeverOpensAnExistingName) {
  Write(Content(1));
  FsError error = FsError::kNone;
  EXPECT_EQ(SystemFileSystem().CreateNew(path, error), nullptr);
  // An existing name gives null together with kExists, and the content stays readable below, so it
  // was not truncated.
  EXPECT_EQ(error, FsError::kExists);
  EXPECT_EQ(Read(), Content(1));
}

TEST_F(Win32RecordFile, TheNextSaveRemovesALeftoverUnlessASaveStillHoldsIt) {
  const std::string leftover = path + ".00112233445566ff.tmp";
  const std::string held = path + ".ffeeddccbbaa9988.tmp";
  const std::string foreign = folder + "\\Imported.dat.00112233445566ff.tmp";
  // One abandoned file, one that gets held again below, and one that belongs to another data file.
  for (const std::string& name : {leftover, held, foreign}) {
    HANDLE file = ::CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << name;
    ::CloseHandle(file);
  }
  // A save that is still running holds its new file without sharing it.
  HANDLE running = ::CreateFileA(held.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(running, INVALID_HANDLE_VALUE);
  // This save removes the abandoned file, but the held one cannot be deleted, and that must not
  // make the save fail.
  Write(Content(1));
  std::vector<std::string> names = Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Imported.dat.00112233445566ff.tmp", "setting.dat",
                                             "setting.dat.ffeeddccbbaa9988.tmp"}));
  ::CloseHandle(running);
  // With the handle closed, the next save removes the remaining leftover; the other data file's
  // stays.
  Write(Content(2));
  names = Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Imported.dat.00112233445566ff.tmp", "setting.dat"}));
  EXPECT_EQ(Read(), Content(2));
}

// Wine lets a held folder be renamed (it does not check the share mode there), so only the
// description of the held entry is checked here.
TEST_F(Win32RecordFile, HeldFolderIsDescribedFromItsOwnHandle) {
  PathInfo info;
  std::unique_ptr<IPinnedFolder> pin = SystemFileSystem().PinFolder(folder, info);
  ASSERT_TRUE(pin);
  EXPECT_TRUE(info.exists);
  EXPECT_TRUE(info.directory);
  EXPECT_FALSE(info.reparsePoint);
  PathInfo missing;
  // A missing folder gives no pin, and the description must say that it does not exist rather than
  // call it a link.
  EXPECT_EQ(SystemFileSystem().PinFolder(root + "\\absent", missing), nullptr);
  EXPECT_FALSE(missing.exists);
  EXPECT_FALSE(missing.reparsePoint);

}

}  // namespace
