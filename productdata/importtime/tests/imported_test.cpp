// Import time stamps: the 28-byte record and the rules of RecordInstall and RecordImport on the
// real file system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "foundation/io/container_writer.h"
#include "foundation/io/memory_reader.h"
#include "productdata/datafolder/path_mgr.h"
#include "productdata/exceptions/exceptions.h"
#include "productdata/importtime/imported_manager.h"
#include "productdata/recordfile/encrypted_record_file.h"

#ifndef _WIN32
#include <stdlib.h>
#endif

namespace {

using namespace Quorvel::ExportTime;
using Bytes = std::vector<unsigned char>;

Bytes Record(std::uint32_t version, std::int64_t t1, std::int64_t t2, std::int64_t t3) {
  Bytes bytes;
  auto put = [&](std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
  };
  put(version, 4);
  put(static_cast<std::uint64_t>(t1), 8);
  put(static_cast<std::uint64_t>(t2), 8);
  put(static_cast<std::uint64_t>(t3), 8);
  return bytes;
}

void Parse(const Bytes& bytes, ImportedV1::CData& out) {
  Object::CObject<ImportedV1::CParser> parser(new ImportedV1::CParser(&out));
  parser->Input().Reset(new IO::CStreamReaderMemoryImpl(bytes.data(), bytes.size()));
  parser->Parse(true);
}

TEST(ImportedRecord, ReadsTheThreeTimesInOrder) {
  ImportedV1::CData data;
  Parse(Record(0x00010000, 1, -2, 0x7FFFFFFFFFFFFFFF), data);
  EXPECT_EQ(data.t1.value, 1);
  EXPECT_EQ(data.t2.value, -2);
  EXPECT_EQ(data.t3.value, 0x7FFFFFFFFFFFFFFF);
}

TEST(ImportedRecord, SerializesTheSameBytes) {
  ImportedV1::CData data;
  data.t1.value = 5;
  data.t2.value = -1;
  data.t3.value = 0x0102030405060708;
  Bytes out;
  Object::CObject<ImportedV1::CSerializer> serializer(new ImportedV1::CSerializer(&data));
  serializer->Output().Reset(new IO::CStreamWriterSTLContainerImpl<Bytes>(&out));
  serializer->Serialize();
  EXPECT_EQ(out, Record(0x00010000, 5, -1, 0x0102030405060708));
}

TEST(ImportedRecord, RefusesWrongLengthsAndVersions) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::uint32_t value;
  };
  Bytes shortRecord = Record(0x00010000, 1, 2, 3);
  shortRecord.pop_back();
  Bytes longRecord = Record(0x00010000, 1, 2, 3);
  longRecord.push_back(0);
  const Case cases[] = {
      {"27 bytes", shortRecord, Quorvel::CException::kMalformed},
      {"29 bytes", longRecord, Quorvel::CException::kMalformed},
      {"empty", {}, Quorvel::CException::kMalformed},
      {"version 2", Record(0x00020000, 1, 2, 3), CException::kCategory},
  };
  for (const Case& c : cases) {
    ImportedV1::CData data;
    data.t2.value = 77;
    try {
      Parse(c.bytes, data);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const Quorvel::CException& e) {
      EXPECT_EQ(e.Value(), c.value) << c.what;
      if (c.value == CException::kCategory) {
        EXPECT_EQ(static_cast<const CException&>(e).Code(), CException::kOtherVersion) << c.what;
      }
    }
    EXPECT_EQ(data.t2.value, 77) << c.what << ": a refused record must not change the output";
  }
}

TEST(ImportedRecord, SerializerWithoutRecordThrowsMalformed) {
  Bytes out;
  Object::CObject<ImportedV1::CSerializer> serializer(new ImportedV1::CSerializer(nullptr));
  serializer->Output().Reset(new IO::CStreamWriterSTLContainerImpl<Bytes>(&out));
  try {
    serializer->Serialize();
    ADD_FAILURE() << "serialized nothing";
  } catch (const Quorvel::CException& e) {
    EXPECT_EQ(e.Value(), Quorvel::CException::kMalformed);
  }
}

TEST(ExportTimeGenerator, UnboundGivesZeroAndBoundTakesTheClock) {
  struct : IClock {
    std::int64_t Now() override { return 424242; }
  } clock;
  EXPECT_EQ(CGenerator(nullptr, clock).Generate(), 0);
  CData stamp;
  EXPECT_EQ(CGenerator(&stamp, clock).Generate(), 1);
  EXPECT_EQ(stamp.value, 424242);
  CData now;
  ASSERT_EQ(CGenerator(&now).Generate(), 1);
  EXPECT_GT(now.value, 1700000000);
}

class ImportedFile : public ::testing::Test {
 protected:
  struct CFixedClock : IClock {
    std::int64_t now = 5000;
    std::int64_t Now() override { return now; }
  };

  static void SetUpTestSuite() {
#ifndef _WIN32
    static char folder[] = "/tmp/imported_test_XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    ::setenv("PRODUCT_COMMON_APPDATA", folder, 1);
#endif
  }
  void SetUp() override {
    machine.words = {9, 8, 7, 6, 5, 4, 3, 2};
    manager.SetMachineID(machine);
    Quorvel::RecordFile::SystemFileSystem().Delete(CQuorvelPathMgr().GetImportedFilePath());
  }
  void TearDown() override { Quorvel::RecordFile::SystemFileSystem().Delete(CQuorvelPathMgr().GetImportedFilePath()); }

  Quorvel::MachineID::CData machine;
  CFixedClock clock;
  CImportedManager manager{Quorvel::RecordFile::CDataFiles(), clock};
};

TEST_F(ImportedFile, MissingFileReadsAsFailureAndLeavesTheOutput) {
  ImportedV1::CData data;
  data.t1.value = 3;
  EXPECT_EQ(manager.Read(data), 0);
  EXPECT_EQ(data.t1.value, 3);
}

TEST_F(ImportedFile, RecordInstallWithoutFileWritesOnlyT2) {
  ASSERT_EQ(manager.RecordInstall(100), 1);
  ImportedV1::CData data;
  ASSERT_EQ(manager.Read(data), 1);
  EXPECT_EQ(data.t1.value, 0);
  EXPECT_EQ(data.t2.value, 100);
  EXPECT_EQ(data.t3.value, 0);
}

TEST_F(ImportedFile, RecordImportKeepsT1AndSetsT2AndT3) {
  ImportedV1::CData first;
  first.t1.value = 11;
  first.t2.value = 22;
  first.t3.value = 33;
  ASSERT_EQ(manager.Write(first), 1);
  ASSERT_EQ(manager.RecordImport(444), 1);
  ImportedV1::CData data;
  ASSERT_EQ(manager.Read(data), 1);
  EXPECT_EQ(data.t1.value, 11);
  EXPECT_EQ(data.t2.value, 444);
  EXPECT_EQ(data.t3.value, 5000);

  ASSERT_EQ(manager.RecordInstall(-7), 1);
  ASSERT_EQ(manager.Read(data), 1);
  EXPECT_EQ(data.t1.value, 11);
  EXPECT_EQ(data.t2.value, -7);
  EXPECT_EQ(data.t3.value, 5000) << "an install leaves the download time as it was";
}

TEST_F(ImportedFile, FileOfAnotherMachineRecordIsNotRead) {
  ASSERT_EQ(manager.RecordInstall(100), 1);
  Quorvel::MachineID::CData other = machine;
  other.words[0] ^= 1;
  CImportedManager foreign;
  foreign.SetMachineID(other);
  ImportedV1::CData data;
  EXPECT_EQ(foreign.Read(data), 0);
  ASSERT_EQ(foreign.RecordImport(200), 1);
  ASSERT_EQ(foreign.Read(data), 1);
  EXPECT_EQ(data.t1.value, 0) << "an unreadable file counts as zeros";
}

}  // namespace
