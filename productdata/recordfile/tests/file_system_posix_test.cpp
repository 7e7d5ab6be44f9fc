// Natively there are real symbolic and hard links: the stand-in file system must refuse them the
// way the product refuses reparse points and second links.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "productdata/recordfile/encrypted_record_file.h"
#include "productdata/recordfile/record_file_error.h"

namespace {

using namespace Quorvel::RecordFile;
using Quorvel::MachineID::CData;

// Runs the record file over the system's own file calls in a temporary folder and plants real
// links with symlink and link. Paths given to the product code use backslashes below the root,
// while the direct system calls name the same files with slashes. Each test first saves a good
// file, then adds a link and checks the refusal or what the delete left.
class PosixRecordFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/recordfile_posix_test_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root = pattern;
    ASSERT_EQ(::mkdir((root + "/real").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((root + "/real/data").c_str(), 0700), 0);
    key.words = {1, 1, 2, 3, 5, 8, 13, 21};
  }
  void TearDown() override { std::system(("rm -rf '" + root + "'").c_str()); }

  void Write(const std::string& path) {
    CData content;
    CEncryptedRecordFile file(path, key, CDataFiles(SystemFileSystem(), root, Quorvel::DataFolder::SystemFolderCreator()));
    Object::CObject<Quorvel::MachineID::CSerializer> serializer(new Quorvel::MachineID::CSerializer(&content));
    file.Write(*serializer);
  }

  CFileException::Kind ReadFailure(const std::string& path) {
    CData out;
    CEncryptedRecordFile file(path, key, CDataFiles(SystemFileSystem(), root, Quorvel::DataFolder::SystemFolderCreator()));
    Object::CObject<Quorvel::MachineID::CParser> parser(new Quorvel::MachineID::CParser(&out));
    try {
      file.Read(*parser);
    } catch (const CFileException& e) {
      return e.GetKind();
    } catch (...) {
      return CFileException::kIo;
    }
    ADD_FAILURE() << "read " << path;
    return CFileException::kIo;
  }

  std::string root;
  CData key;
};

TEST_F(PosixRecordFile, LinkedFolderLinkedFileAndSecondHardLinkAreRefused) {
  const std::string real = root + "\\real\\data\\setting.dat";
  Write(real);

  ASSERT_EQ(::symlink((root + "/real").c_str(), (root + "/maker").c_str()), 0);
  EXPECT_EQ(ReadFailure(root + "\\maker\\data\\setting.dat"), CFileException::kLinkRefused);
  // This file does not exist yet, so the refusal must come from the linked folder above it.
  EXPECT_THROW(Write(root + "\\maker\\data\\other.dat"), CFileException);

  ASSERT_EQ(::symlink((root + "/real/data/setting.dat").c_str(), (root + "/real/data/linked.dat").c_str()), 0);
  // Here every folder is real and only the last part of the path is a link.
  EXPECT_EQ(ReadFailure(root + "\\real\\data\\linked.dat"), CFileException::kLinkRefused);

  ASSERT_EQ(::link((root + "/real/data/setting.dat").c_str(), (root + "/real/data/second.dat").c_str()), 0);
  // Both names now share one file with a link count of 2, so even the original name is refused.
  EXPECT_EQ(ReadFailure(real), CFileException::kLinkRefused);
}

TEST_F(PosixRecordFile, DeleteRemovesALinkNotItsTarget) {
  const std::string real = root + "\\real\\data\\setting.dat";
  Write(real);
  ASSERT_EQ(::symlink((root + "/real/data/setting.dat").c_str(), (root + "/real/data/linked.dat").c_str()), 0);
  // Calls the file system directly, without the folder checks of CDataFiles, to see what the plain
  // delete does with a link.
  EXPECT_EQ(SystemFileSystem().Delete(root + "\\real\\data\\linked.dat"), FsError::kNone);
  struct stat status {};
  EXPECT_EQ(::stat((root + "/real/data/setting.dat").c_str(), &status), 0);
}

}  // namespace
