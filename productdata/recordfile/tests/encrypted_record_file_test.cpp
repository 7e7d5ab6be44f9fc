// The data-file wrapper: sealing under the machine record, never losing the previous file, and
// refusing links where users can plant them.
#include <gtest/gtest.h>

#include "productdata/recordfile/encrypted_record_file.h"
#include "productdata/recordfile/record_file_error.h"
#include "productdata/recordfile/tests/fake_file_system.h"

namespace {

using namespace Quorvel::RecordFile;
using Quorvel::MachineID::CData;
using RecordFileTest::CFakeFileSystem;

// Saves and loads machine records through CEncryptedRecordFile on the in-memory file system and
// checks what each success or failure leaves behind. The fixture's Write and Read build a new file
// object for each call, so state passes between them only through fs. Tests set switches on the
// fake (failing writes, extra links, readers, linked folders) between a good first save and a
// second attempt. Most then compare the stored bytes or read the record back to show that the
// earlier file is whole.
const std::string kRoot = "C:\\ProgramData";
const std::string kMaker = kRoot + "\\Orlenby";
const std::string kFolder = kMaker + "\\Tavi \x83\x7e\x83\x8b\x83\x5f\x83\x93 Pro";
const std::string kPath = kFolder + "\\setting.dat";

// Records made here differ only in their first word, so a test can tell them apart by one number.
CData Record(std::uint16_t first) {
  CData record;
  record.words = {first, 2, 3, 4, 5, 6, 7, 8};
  return record;
}

// A serializer that writes part of a record and then fails, like one whose writer broke.
class CFailingSerializer : public Object::CObjectWindowsImpl<IO::CSerializerStreamWriterImpl> {
 public:
  // Emits seven bytes before it throws, so the failure comes when output has already begun.
  void Serialize() override {
    Output()->Write("partial", 7);
    throw 42;
  }
};

class RecordFileTestBase : public ::testing::Test {
 protected:
  RecordFileTestBase() {
    fs.folders = {kRoot, kMaker, kFolder};
  }

  void Write(const CData& content, const CData& key, OnWriteFailure onFailure = OnWriteFailure::kKeepPrevious) {
    CEncryptedRecordFile file(kPath, key, fs.Files(kRoot));
    // The serializer gets a pointer to content, which therefore has to outlive the Write call
    // below.
    Object::CObject<Quorvel::MachineID::CSerializer> serializer(new Quorvel::MachineID::CSerializer(&content));
    file.Write(*serializer, onFailure);
  }

  CData Read(const CData& key) {
    CData out;
    CEncryptedRecordFile file(kPath, key, fs.Files(kRoot));
    Object::CObject<Quorvel::MachineID::CParser> parser(new Quorvel::MachineID::CParser(&out));
    file.Read(*parser);
    return out;
  }

  CFileException::Kind ReadFailure(const CData& key) {
    try {
      Read(key);
    } catch (const CFileException& e) {
      return e.GetKind();
    } catch (...) {
      // Failures that are not a CFileException, such as a damaged envelope, are also reported as
      // kIo, so a kIo result does not tell the two apart.
      return CFileException::kIo;
    }
    ADD_FAILURE() << "read succeeded";
    return CFileException::kIo;
  }

  // Catches a new file left under its temporary name. It also passes when there are no files, so
  // it does not prove that the target exists.
  void ExpectOnlyTarget() {
    for (const auto& file : fs.files) EXPECT_EQ(file.first, kPath);
  }

  CFakeFileSystem fs;
  const CData key = Record(0xAAAA);
};

TEST_F(RecordFileTestBase, WrittenFileReadsBackOnlyUnderTheSameMachineRecord) {
  Write(Record(1), key);
  EXPECT_EQ(Read(key), Record(1));
  // 0xAAAB differs from the fixture's 0xAAAA in a single bit, and that is enough to make the read
  // fail.
  EXPECT_ANY_THROW(Read(Record(0xAAAB)));
  ExpectOnlyTarget();
  // An empty header, then whole AES blocks: 4 + 4 + 16 + 16 bytes of plaintext, two blocks.
  EXPECT_EQ(fs.Bytes(kPath).size(), 48u);
}

TEST_F(RecordFileTestBase, DamagedOrEmptyFilesFailToRead) {
  Write(Record(1), key);
  const std::vector<unsigned char> good = fs.Bytes(kPath);
  // The first byte, a byte in the second 16-byte block and the last byte. Each round starts from
  // the good copy, so exactly one bit is wrong.
  for (std::size_t at : {std::size_t{0}, std::size_t{17}, good.size() - 1}) {
    SCOPED_TRACE(at);
    std::vector<unsigned char> bad = good;
    bad[at] ^= 0x01;
    fs.Put(kPath, bad);
    EXPECT_ANY_THROW(Read(key));
  }
  // An empty file is present but holds no envelope; only the erased file below has to give
  // kNotFound.
  fs.Put(kPath, {});
  EXPECT_ANY_THROW(Read(key));
  fs.files.erase(kPath);
  EXPECT_EQ(ReadFailure(key), CFileException::kNotFound);
}

TEST_F(RecordFileTestBase, FailedWriteKeepsThePreviousFileAndRemovesTheNewOne) {
  Write(Record(1), key);
  const std::vector<unsigned char> before = fs.Bytes(kPath);
  {
    CEncryptedRecordFile file(kPath, key, fs.Files(kRoot));
    // The first failure comes from the serializer; the second, below, from the file system
    // refusing to write. Both must leave the old bytes unchanged.
    Object::CObject<CFailingSerializer> failing(new CFailingSerializer());
    EXPECT_ANY_THROW(file.Write(*failing));
  }
  EXPECT_EQ(fs.Bytes(kPath), before);
  fs.failWrites = true;
  EXPECT_ANY_THROW(Write(Record(2), key));
  EXPECT_EQ(fs.Bytes(kPath), before);
  ExpectOnlyTarget();
  EXPECT_EQ(Read(key), Record(1));
}

TEST_F(RecordFileTestBase, SignInRecordsLeaveNoFileAfterAFailedWrite) {
  Write(Record(1), key);
  fs.failWrites = true;
  EXPECT_ANY_THROW(Write(Record(2), key, OnWriteFailure::kRemove));
  // With kRemove the earlier record goes as well, not just the unfinished new file.
  EXPECT_TRUE(fs.files.empty());
}

TEST_F(RecordFileTestBase, NewFileNamesAreUnpredictableAndBesideTheTarget) {
  Write(Record(1), key);
  Write(Record(2), key);
  ASSERT_EQ(fs.created.size(), 2u);
  EXPECT_NE(fs.created[0], fs.created[1]);
  for (const std::string& name : fs.created) {
    // Compares the leading kPath.size() + 1 characters, so the new file lies in the target's
    // folder and starts with its name and a dot.
    EXPECT_EQ(name.compare(0, kPath.size() + 1, kPath + "."), 0) << name;
    // At least 16 characters must follow the dot.
    EXPECT_GE(name.size(), kPath.size() + 1 + 16);
  }
  EXPECT_EQ(Read(key), Record(2));
}

TEST_F(RecordFileTestBase, PlantedNewFileNameIsNeverWrittenThrough) {
  Write(Record(1), key);
  const std::vector<unsigned char> before = fs.Bytes(kPath);
  // Someone linked the new file at once: it must not replace the target.
  fs.newFileLinks = 2;
  // Only files made by CreateNew take the planted link count; the existing target keeps 1. The
  // refusal therefore has to come from checking the new file before the replace.
  try {
    Write(Record(2), key);
    ADD_FAILURE() << "written";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.GetKind(), CFileException::kLinkRefused);
  }
  EXPECT_EQ(fs.Bytes(kPath), before);
  ExpectOnlyTarget();
}

TEST_F(RecordFileTestBase, WriterWaitsForAReaderAtMostFiveHundredMilliseconds) {
  Write(Record(1), key);
  {
    auto reader = fs.HoldOpen(kPath);
    // The third Wait drops all readers, so the writer waits three steps and then replaces the
    // file.
    fs.readersLeaveAfterWaits = 3;
    Write(Record(2), key);
    EXPECT_EQ(fs.waited, 3 * kReplaceRetryStepMs);
  }
  EXPECT_EQ(Read(key), Record(2));

  // The fake adds up waits over its whole life, so the total has to restart before the second
  // half.
  fs.waited = 0;
  fs.readersLeaveAfterWaits = -1;
  auto reader = fs.HoldOpen(kPath);
  try {
    Write(Record(3), key);
    ADD_FAILURE() << "written";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.GetKind(), CFileException::kSharing);
  }
  // The writer uses up the whole allowance, no more and no less, before it reports kSharing.
  EXPECT_EQ(fs.waited, kReplaceRetryMs);
  ExpectOnlyTarget();
  reader.reset();
  EXPECT_EQ(Read(key), Record(2));
}

TEST_F(RecordFileTestBase, LinksBelowTheRootAreRefused) {
  Write(Record(1), key);
  struct Case {
    const char* what;
    std::string linked;
    bool refused;
  };
  const Case cases[] = {
      {"maker folder", kMaker, true},
      {"data folder", kFolder, true},
      // The root and what is above it belong to the system.
      {"the root", kRoot, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A path must be in one set only, a real folder or a link, and goes back after each case.
    fs.folders.erase(c.linked);
    fs.linkedFolders = {c.linked};
    if (c.refused) {
      EXPECT_EQ(ReadFailure(key), CFileException::kLinkRefused);
      EXPECT_THROW(Write(Record(9), key), CFileException);
    } else {
      EXPECT_EQ(Read(key), Record(1));
    }
    fs.linkedFolders.clear();
    fs.folders.insert(c.linked);
    // Record 1 still reads back, so the refused write of record 9 changed nothing.
    EXPECT_EQ(Read(key), Record(1));
  }
}

TEST_F(RecordFileTestBase, FoldersBelowTheRootStayHeldFromTheTopDownUntilTheReplace) {
  Write(Record(1), key);
  EXPECT_EQ(fs.pinOrder, (std::vector<std::string>{kMaker, kFolder}));
  // The fake copies the held folders at the moment of ReplaceTarget. As a multiset it would also
  // show a folder held twice.
  EXPECT_EQ(fs.pinnedWhileReplacing, (std::multiset<std::string>{kMaker, kFolder}));
  EXPECT_TRUE(fs.pinnedNow.empty());
  fs.pinOrder.clear();
  Read(key);
  EXPECT_EQ(fs.pinOrder, (std::vector<std::string>{kMaker, kFolder}));
  EXPECT_TRUE(fs.pinnedNow.empty());
}

TEST_F(RecordFileTestBase, LinkedHardLinkedAndOversizedFilesAreRefusedBeforeReading) {
  Write(Record(1), key);
  struct Case {
    const char* what;
    bool reparse;
    std::uint32_t links;
    std::uint64_t size;
    CFileException::Kind kind;
  };
  const Case cases[] = {
      {"reparse point", true, 1, 0, CFileException::kLinkRefused},
      {"second hard link", false, 2, 0, CFileException::kLinkRefused},
      {"over 16 MiB", false, 1, kMaxFileSize + 1, CFileException::kTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Refers to the stored node itself, so the changes show up in the next open and have to be
    // undone below.
    auto& node = *fs.files.at(kPath);
    node.reparsePoint = c.reparse;
    node.linkCount = c.links;
    // Zero means the real size. The last case claims one byte over the limit while the content
    // stays small, so the refusal must rest on the reported size.
    node.reportedSize = c.size;
    EXPECT_EQ(ReadFailure(key), c.kind);
    node.reparsePoint = false;
    node.linkCount = 1;
    node.reportedSize = 0;
  }
  EXPECT_EQ(Read(key), Record(1));
}

}  // namespace
