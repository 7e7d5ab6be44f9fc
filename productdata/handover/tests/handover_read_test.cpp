// Reading hand-over files sealed by make_golden.py: the fields of both versions, the header, the
// key choice, the PC check, the version word and the key map's conflict checks.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/envelope/envelope.h"
#include "productdata/datafolder/path_mgr.h"
#include "productdata/exceptions/exceptions.h"
#include "productdata/handover/handover_io.h"
#include "productdata/handover/handover_manager.h"
#include "productdata/handover/tests/handover_test_support.h"
#include "productdata/recordfile/tests/fake_file_system.h"

namespace {

using namespace Quorvel::InstallSetting;
using namespace HandOverTest;
using Quorvel::RecordFile::SystemFileSystem;

class HandOverRead : public ::testing::Test {
 protected:
  void Read(const std::string& name, V2::CData& record) {
    manager.ReadPackage(GoldenPath(name), record, &local, &local);
  }

  Quorvel::MachineID::CData local = LocalMachine();
  CFakeFallbackKey fallback;
  CFakeEnvironment environment;
  Quorvel::ExportTime::CImportedManager imported;
  CManager manager{Quorvel::RecordFile::CDataFiles(), fallback, environment, imported};
};

void ExpectStandardBody(const V2::CData& record) {
  EXPECT_EQ(record.machineRecord, LocalMachine());
  EXPECT_EQ(record.whole.values[0], 11);
  EXPECT_EQ(record.whole.values[3], 14);
  EXPECT_EQ(record.password.enabled, 1);
  EXPECT_EQ(record.password.digest, "0123456789ABCDEF0123456789ABCDEF");
  EXPECT_EQ(record.password.mode, 2);
  EXPECT_EQ(record.screenLock.texts[0], "<CSIDL_COMMON_APPDATA>\\lock.bmp");
  EXPECT_EQ(record.screenLock.values[1], 22);
  EXPECT_EQ(record.alarm.values[0], 30);
  EXPECT_EQ(record.alarm.values[7], 37);
  EXPECT_EQ(record.alarm.texts[2], "plain");
  EXPECT_EQ(record.signIn.keySignIn, 41);
  EXPECT_EQ(record.signIn.option, 42);
  EXPECT_EQ(record.signIn.allowOther, 43);
  ASSERT_EQ(record.keyMap.GetCount(), 3u);
  const V1::CKeyList* every = record.keyMap.Find(V1::CKeyPcData(1, ""));
  ASSERT_NE(every, nullptr);
  ASSERT_EQ(every->GetCount(), 1u);
  const V1::CKeyData& entry = *every->begin();
  EXPECT_EQ(entry.name, "every");
  EXPECT_EQ(entry.kind, 1u);
  EXPECT_EQ(entry.signInEnabled, 1u);
  EXPECT_EQ(entry.accountType, 1u);
  EXPECT_EQ(entry.accountName, "alice");
  EXPECT_EQ(entry.passwordKind, 1u);
  EXPECT_TRUE(entry.passwordPresent);
  Secure::STL::WString password;
  entry.password.Get(password);
  EXPECT_EQ(std::u16string(password.begin(), password.end()), u"pw1");
  ASSERT_EQ(entry.keys.GetCount(), 1u);
  EXPECT_EQ(entry.keys.begin()->GetVendorId(), 0x1111);
  EXPECT_EQ(entry.keys.begin()->GetSerial(), "AAA");
  // Group names are compared without regard to case.
  const V1::CKeyList* mine = record.keyMap.Find(V1::CKeyPcData(2, "TESTPC"));
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->begin()->firstName, "DOM");
  EXPECT_EQ(mine->begin()->secondName, "bob");
  EXPECT_FALSE(mine->begin()->passwordPresent);
}

TEST_F(HandOverRead, VersionTwoFieldsInOrder) {
  V2::CData record;
  Read("v2_standard.dat", record);
  ExpectStandardBody(record);
  EXPECT_EQ(record.networkShare.enabled, 1);
  EXPECT_EQ(record.networkShare.path, "\\\\server\\share");
  EXPECT_EQ(record.exportTime.value, 1234);
}

TEST_F(HandOverRead, VersionOneAfterTheVersionTwoAttemptWithShareOffAndTimeZero) {
  V2::CData record;
  record.networkShare.enabled = 1;
  record.networkShare.path = "stale";
  record.exportTime.value = 99;
  Read("v1_standard.dat", record);
  ExpectStandardBody(record);
  EXPECT_EQ(record.networkShare.enabled, 0);
  EXPECT_EQ(record.networkShare.path, "");
  EXPECT_EQ(record.exportTime.value, 0);
}

TEST_F(HandOverRead, TwoNamedPcsMayListTheSameKey) {
  V2::CData record;
  Read("two_pcs_same_key.dat", record);
  EXPECT_EQ(record.keyMap.GetCount(), 2u);
}

// What a refused file throws, as the callers tell it apart.
enum class Refusal { kEnvelope, kMalformed, kOtherMachine, kOtherVersion };

TEST_F(HandOverRead, RefusedFilesLeaveTheRecordAlone) {
  struct Case {
    const char* file;
    Refusal expected;
  } const cases[] = {
      {"bad_header.dat", Refusal::kEnvelope},
      {"damaged.dat", Refusal::kEnvelope},
      {"foreign_key.dat", Refusal::kEnvelope},
      {"other_pc.dat", Refusal::kOtherMachine},
      {"version3.dat", Refusal::kOtherVersion},
      {"trailing_byte.dat", Refusal::kMalformed},
      {"overlap_groups.dat", Refusal::kMalformed},
      {"no_such_file.dat", Refusal::kMalformed},
  };
  using Opener = IO::EncryptHash::CDeserializerT<Secure::STL::ByteVector>;
  for (const Case& c : cases) {
    V2::CData record;
    record.exportTime.value = 555;
    try {
      Read(c.file, record);
      ADD_FAILURE() << c.file << ": accepted";
    } catch (Opener::_EXCEPTION) {
      EXPECT_EQ(c.expected, Refusal::kEnvelope) << c.file;
    } catch (const CException& e) {
      EXPECT_EQ(c.expected, e.Code() == CException::kOtherMachine ? Refusal::kOtherMachine
                            : e.Code() == CException::kOtherVersion ? Refusal::kOtherVersion
                                                                    : Refusal::kMalformed)
          << c.file << " code " << std::hex << e.Code();
    } catch (const Quorvel::CException& e) {
      EXPECT_EQ(e.Value(), Quorvel::CException::kMalformed) << c.file;
      EXPECT_EQ(c.expected, Refusal::kMalformed) << c.file;
    } catch (...) {
      ADD_FAILURE() << c.file << ": unexpected exception";
    }
    EXPECT_EQ(record.exportTime.value, 555) << c.file;
    EXPECT_TRUE(record.keyMap.IsEmpty()) << c.file;
  }
}

TEST_F(HandOverRead, WithoutPcCheckAForeignRecordStillOpens) {
  V2::CData record;
  manager.ReadPackage(GoldenPath("other_pc.dat"), record, &local, nullptr);
  EXPECT_NE(record.machineRecord, local);
}

TEST_F(HandOverRead, FallbackKeyIsReadOnlyWithoutAMachineRecord) {
  V2::CData record;
  Read("v2_standard.dat", record);
  EXPECT_EQ(fallback.reads, 0) << "the import always gives a machine record";

  manager.ReadPackage(GoldenPath("v2_standard.dat"), record, nullptr, &local);
  EXPECT_EQ(fallback.reads, 1);
  EXPECT_EQ(record.exportTime.value, 1234);

  fallback.present = false;
  try {
    manager.ReadPackage(GoldenPath("v2_standard.dat"), record, nullptr, &local);
    ADD_FAILURE() << "opened without a key";
  } catch (const Quorvel::CException& e) {
    EXPECT_EQ(e.Value(), Quorvel::CException::kMalformed);
  }
  fallback.present = true;
  fallback.key.resize(15);
  EXPECT_THROW(manager.ReadPackage(GoldenPath("v2_standard.dat"), record, nullptr, &local), Quorvel::CException);
}

TEST(HandOverKeyMap, ConflictsAcrossOverlappingGroups) {
  auto entry = [](std::initializer_list<const char*> serials) {
    V1::CKeyData data;
    for (const char* serial : serials) data.keys.AddTail(CUsbInfoData(1, 2, serial));
    return data;
  };
  struct Case {
    const char* what;
    V1::CKeyPcData firstGroup;
    std::initializer_list<const char*> first;
    V1::CKeyPcData secondGroup;
    std::initializer_list<const char*> second;
    std::uint32_t code;  // 0: accepted
  };
  const V1::CKeyPcData every(1, "");
  const V1::CKeyPcData pcA(2, "PC-A");
  const V1::CKeyPcData pcAlower(2, "pc-a");
  const V1::CKeyPcData pcB(2, "PC-B");
  const Case cases[] = {
      {"same list, every PC then named", every, {"X"}, pcA, {"X"}, CPcException::kSameList},
      {"same list, named then every PC", pcA, {"X"}, every, {"X"}, CPcException::kSameList},
      {"listed contains new", every, {"X", "Y"}, pcA, {"Y"}, CPcException::kListedContainsNew},
      {"new contains listed", pcA, {"X"}, every, {"X", "Y"}, CPcException::kNewContainsListed},
      {"same group in other case", pcA, {"X"}, pcAlower, {"x"}, CPcException::kSameList},
      {"two named PCs", pcA, {"X"}, pcB, {"X"}, 0},
      {"disjoint", every, {"X"}, pcA, {"Y"}, 0},
  };
  for (const Case& c : cases) {
    V1::CKeyMap map;
    map.Insert(c.firstGroup, entry(c.first));
    try {
      map.Insert(c.secondGroup, entry(c.second));
      EXPECT_EQ(c.code, 0u) << c.what << ": accepted";
    } catch (const CPcException& e) {
      EXPECT_EQ(e.Code(), c.code) << c.what;
      EXPECT_EQ(e.GroupKind(), c.firstGroup.kind) << c.what << ": names the group already holding the key";
      EXPECT_FALSE(map.Add(c.secondGroup, entry(c.second))) << c.what;
    }
  }
}

// A user may turn the maker or the data folder into a link; the files behind it are neither read
// nor deleted.
TEST(HandOverLinks, FilesBehindALinkAreNeitherReadNorDeleted) {
  const CQuorvelPathMgr paths;
  const std::string root = paths.GetCommonAppDataFolderPath();
  RecordFileTest::CFakeFileSystem fs;
  const std::string install = paths.GetInstallSettingFilePath();
  const std::string download = paths.GetDownLoadSettingFilePath();
  CFakeFallbackKey fallback;
  CFakeEnvironment environment;
  Quorvel::ExportTime::CImportedManager imported;
  CManager manager{fs.Files(root), fallback, environment, imported};
  const Quorvel::MachineID::CData local = LocalMachine();
  for (const RecordFileTest::CLinkCase& c : RecordFileTest::LinkCases(paths.GetMakerFolderPath(), paths.GetDataFolderPath())) {
    SCOPED_TRACE(c.what);
    fs.folders = {root, paths.GetMakerFolderPath(), paths.GetDataFolderPath()};
    fs.Put(install, LoadGolden("v2_standard.dat"));
    fs.Put(download, LoadGolden("download_101.dat"));
    V2::CData record;
    EXPECT_NO_THROW(manager.ReadPackage(install, record, &local, &local));
    fs.Link(c.linked);
    try {
      manager.ReadPackage(install, record, &local, &local);
      ADD_FAILURE() << "read through the link";
    } catch (const Quorvel::CException& e) {
      EXPECT_EQ(e.Value(), Quorvel::CException::kMalformed);
    }
    manager.DeleteInstallSetting();
    manager.DeleteDownloadSetting();
    EXPECT_TRUE(fs.Has(install));
    EXPECT_TRUE(fs.Has(download));
    fs.linkedFolders.clear();
  }
  fs.folders = {root, paths.GetMakerFolderPath(), paths.GetDataFolderPath()};
  manager.DeleteInstallSetting();
  manager.DeleteDownloadSetting();
  EXPECT_TRUE(fs.files.empty());
}

}  // namespace
