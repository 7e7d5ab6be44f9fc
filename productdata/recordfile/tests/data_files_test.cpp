// The one way to the data folder's files: deletes and folder creation never go through a link at
// any level below the root, and the new files of cut-short saves are cleaned up.
#include <gtest/gtest.h>

#include "productdata/datafolder/path_mgr.h"
#include "productdata/recordfile/data_files.h"
#include "productdata/recordfile/encrypted_record_file.h"
#include "productdata/recordfile/record_file_error.h"
#include "productdata/recordfile/tests/fake_file_system.h"

namespace {

using namespace Quorvel::RecordFile;
using RecordFileTest::CFakeFileSystem;

// Runs CDataFiles, and CEncryptedRecordFile on top of it, against the in-memory CFakeFileSystem,
// then looks into the fake to see which files survived. A typical test puts a file, turns one
// folder level into a link, calls the operation, checks both the answer and the stored entry, and
// turns the folder back. Two tests take their paths from CQuorvelPathMgr instead and build another
// CDataFiles over the same fake with that root. The leftover-name table calls IsLeftoverName
// directly and needs no file system.
const std::string kRoot = "C:\\ProgramData";
const std::string kMaker = kRoot + "\\Orlenby";
const std::string kFolder = kMaker + "\\Tavi \x83\x7e\x83\x8b\x83\x5f\x83\x93 Pro";
const std::string kPath = kFolder + "\\oneTime.dat";
// Sixteen lowercase hex digits, the length and case that IsLeftoverName accepts between the file's
// name and ".tmp".
const std::string kHex = "0123456789abcdef";

// A serializer that fails, like one whose writer broke.
class CFailingSerializer : public Object::CObjectWindowsImpl<IO::CSerializerStreamWriterImpl> {
 public:
  // Throws an int rather than a CFileException, so cleanup after a failed save cannot depend on
  // the exception's type.
  void Serialize() override { throw 42; }
};

class CEmptySerializer : public Object::CObjectWindowsImpl<IO::CSerializerStreamWriterImpl> {
 public:
  // Writes nothing and succeeds; a save with it still produces a file, which is all these tests
  // need.
  void Serialize() override {}
};

class DataFiles : public ::testing::Test {
 protected:
  DataFiles() { fs.folders = {kRoot, kMaker, kFolder}; }

  CFakeFileSystem fs;
  // Must stay declared after fs: members are initialised in declaration order, and this
  // initialiser calls into fs and keeps using it.
  CDataFiles files = fs.Files(kRoot);
  Quorvel::MachineID::CData key;
};

// Built from kMaker and kFolder, so it has to stay below them; globals of one source file are
// initialised from top to bottom.
const std::vector<RecordFileTest::CLinkCase> kLinkCases = RecordFileTest::LinkCases(kMaker, kFolder);

TEST_F(DataFiles, DeleteNeverGoesThroughALinkBelowTheRoot) {
  for (const RecordFileTest::CLinkCase& c : kLinkCases) {
    SCOPED_TRACE(c.what);
    fs.Put(kPath, {1, 2, 3});
    // The fake keys files by their full path, so the file is still there behind the link. A delete
    // that skipped the link check would find it and succeed.
    fs.Link(c.linked);
    EXPECT_EQ(files.Delete(kPath), FsError::kLink);
    EXPECT_TRUE(fs.Has(kPath)) << "deleted through the link";
    // Needed before the next case: Link replaces the whole set of links, so a folder not restored
    // here would no longer exist at all.
    fs.Unlink(c.linked);
  }
  // The same call succeeds once no level is a link, which shows that the link alone caused the
  // refusals.
  EXPECT_EQ(files.Delete(kPath), FsError::kNone);
  EXPECT_FALSE(fs.Has(kPath));
  EXPECT_EQ(files.Delete(kPath), FsError::kNotFound);
}

TEST_F(DataFiles, ARefusedWriteDeletesNothingThroughTheLink) {
  for (const RecordFileTest::CLinkCase& c : kLinkCases) {
    SCOPED_TRACE(c.what);
    fs.Put(kPath, {1, 2, 3});
    fs.Link(c.linked);
    CEncryptedRecordFile file(kPath, key, files);
    // Both serializers are tried, so the target has to survive whether the save fails in the
    // serializer or only at the link.
    for (bool failingSerializer : {false, true}) {
      Object::CObject<CFailingSerializer> failing(new CFailingSerializer());
      Object::CObject<CEmptySerializer> empty(new CEmptySerializer());
      // The cast gives both branches the common base type; two sibling classes would not convert
      // to each other.
      IO::CSerializerStreamWriterImpl& serializer =
          failingSerializer ? static_cast<IO::CSerializerStreamWriterImpl&>(*failing) : *empty;
      // kRemove is the mode in which a failed save deletes the target too, so it is the one that
      // could delete through the link.
      EXPECT_ANY_THROW(file.Write(serializer, OnWriteFailure::kRemove));
      EXPECT_TRUE(fs.Has(kPath)) << "the target behind the link was deleted";
    }
    fs.Unlink(c.linked);
  }
}

TEST_F(DataFiles, ReadingRefusesALinkAnywhereBelowTheRoot) {
  fs.Put(kPath, {1, 2, 3});
  for (const RecordFileTest::CLinkCase& c : kLinkCases) {
    SCOPED_TRACE(c.what);
    fs.Link(c.linked);
    try {
      files.ReadWhole(kPath);
      ADD_FAILURE() << "read through the link";
    } catch (const CFileException& e) {
      EXPECT_EQ(e.GetKind(), CFileException::kLinkRefused);
    }
    fs.Unlink(c.linked);
  }
  // ReadWhole returns the stored bytes as they are: these three are no valid envelope and still
  // come back.
  EXPECT_EQ(files.ReadWhole(kPath), (Secure::STL::ByteVector{1, 2, 3}));
}

TEST_F(DataFiles, TheDataFolderIsNeverCreatedInsideALink) {
  // Natively the product's paths lie below the folder the environment names; the chain is the
  // same below it.
  const CQuorvelPathMgr paths;
  const std::string root = paths.GetCommonAppDataFolderPath();
  const CDataFiles system = fs.Files(root);
  for (const RecordFileTest::CLinkCase& c : RecordFileTest::LinkCases(paths.GetMakerFolderPath(), paths.GetDataFolderPath())) {
    SCOPED_TRACE(c.what);
    fs.folders = {root};
    fs.linkedFolders = {c.linked};
    // With the data folder as the link, the maker folder is real, so creation has to pass an
    // existing level before it meets the link. In the other case the link is the first level.
    if (c.linked == paths.GetDataFolderPath()) fs.folders.insert(paths.GetMakerFolderPath());
    fs.foldersCreated.clear();
    // Zero means that the data folder was not created; success is any other value.
    EXPECT_EQ(system.CreateDataFolder(), 0);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(fs.foldersCreated.empty()) << "created " << fs.foldersCreated.front().first;
  }
  fs.linkedFolders.clear();
  fs.folders = {root};
  fs.foldersCreated.clear();
  EXPECT_NE(system.CreateDataFolder(), 0);
  // The parent comes first, and only the data folder itself is created with the special security
  // (true).
  EXPECT_EQ(fs.foldersCreated, (std::vector<std::pair<std::string, bool>>{{paths.GetMakerFolderPath(), false},
                                                                          {paths.GetDataFolderPath(), true}}));
}

TEST(LeftoverNames, OnlyTheExactPatternOfTheFileItself) {
  struct Case {
    std::string name;
    bool leftover;
  } const cases[] = {
      {"oneTime.dat." + kHex + ".tmp", true},
      {"oneTime.dat.ffffffffffffffff.tmp", true},
      {"oneTime.dat", false},
      {"oneTime.dat.0123456789abcde.tmp", false},     // 15 digits
      {"oneTime.dat.0123456789abcdef0.tmp", false},   // 17 digits
      {"oneTime.dat.0123456789ABCDEF.tmp", false},    // never written in capitals
      {"oneTime.dat.0123456789abcdeg.tmp", false},
      {"oneTime.dat." + kHex + ".tmp2", false},
      {"oneTime.dat." + kHex + ".TMP", false},
      {"onetime.dat." + kHex + ".tmp", false},
      {"xoneTime.dat." + kHex + ".tmp", false},
      {"signIn.dat." + kHex + ".tmp", false},
      {"oneTime.dat-" + kHex + ".tmp", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsLeftoverName("oneTime.dat", c.name), c.leftover) << c.name;
}

TEST_F(DataFiles, ASaveRemovesTheLeftoversOfItsOwnFileOnly) {
  const std::string leftover = kPath + "." + kHex + ".tmp";
  const std::string others[] = {
      kFolder + "\\signIn.dat." + kHex + ".tmp",  // another file's: its own save removes it
      kPath + ".0123456789ABCDEF.tmp",
      kPath + ".bak",
      kMaker + "\\oneTime.dat." + kHex + ".tmp",  // not in the data folder
  };
  fs.Put(leftover, {9});
  // All of these must survive: the cleanup has to match folder, file name, digit case and ending
  // together.
  for (const std::string& other : others) fs.Put(other, {9});
  CEncryptedRecordFile file(kPath, key, files);
  Object::CObject<CEmptySerializer> empty(new CEmptySerializer());
  file.Write(*empty);
  EXPECT_FALSE(fs.Has(leftover));
  for (const std::string& other : others) EXPECT_TRUE(fs.Has(other)) << other;
  EXPECT_TRUE(fs.Has(kPath));
}

TEST_F(DataFiles, ANewFileThatASaveStillHoldsStays) {
  const std::string leftover = kPath + "." + kHex + ".tmp";
  FsError error = FsError::kNone;
  // While this handle lives, the fake marks the file exclusive and Delete answers kSharing, as for
  // a save in progress.
  std::unique_ptr<IFile> running = fs.CreateNew(leftover, error);
  ASSERT_TRUE(running);
  EXPECT_EQ(files.RemoveLeftovers(kPath), 0);
  EXPECT_TRUE(fs.Has(leftover));
  // Closing only ends the exclusive hold. DeleteOnClose was not called, so the file stays and the
  // next cleanup counts it as 1.
  running.reset();
  EXPECT_EQ(files.RemoveLeftovers(kPath), 1);
  EXPECT_FALSE(fs.Has(leftover));
}

TEST_F(DataFiles, LeftoversAreNeverRemovedThroughALink) {
  const std::string leftover = kPath + "." + kHex + ".tmp";
  for (const RecordFileTest::CLinkCase& c : kLinkCases) {
    SCOPED_TRACE(c.what);
    fs.Put(leftover, {9});
    fs.Link(c.linked);
    // A link makes the cleanup return 0 instead of throwing.
    EXPECT_EQ(files.RemoveLeftovers(kPath), 0);
    EXPECT_TRUE(fs.Has(leftover));
    fs.Unlink(c.linked);
  }
}

TEST_F(DataFiles, AtStartTheLeftoversOfEverySavedDataFileGo) {
  const CQuorvelPathMgr paths;
  const std::string root = paths.GetCommonAppDataFolderPath();
  fs.folders = {root, paths.GetMakerFolderPath(), paths.GetDataFolderPath()};
  const std::string saved[] = {paths.GetSettingFilePath(), paths.GetImportedFilePath(), paths.GetSignInFilePath(),
                               paths.GetOneTimeFilePath()};
  for (const std::string& path : saved) {
    fs.Put(path, {1});
    fs.Put(path + "." + kHex + ".tmp", {9});
  }
  // Never saved by this system: whatever looks like their leftovers is someone else's.
  const std::string handOver = paths.GetInstallSettingFilePath() + "." + kHex + ".tmp";
  fs.Put(handOver, {9});

  // One leftover for each of the four saved paths; the count would be 5 if the hand-over file's
  // look-alike were taken as well.
  EXPECT_EQ(RemoveDataFileLeftovers(fs.Files(root)), 4);
  for (const std::string& path : saved) {
    EXPECT_TRUE(fs.Has(path)) << path;
    EXPECT_FALSE(fs.Has(path + "." + kHex + ".tmp")) << path;
  }
  EXPECT_TRUE(fs.Has(handOver));
}

}  // namespace
