// The settings manager on the real file system: golden files written by an independent script
// open, version 2 migrates to version 3 on disk, and a file the manager saved opens in the script.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "productdata/datafolder/folder_chain.h"
#include "productdata/datafolder/native_path.h"
#include "productdata/datafolder/path_mgr.h"
#include "productdata/recordfile/encrypted_record_file.h"
#include "productdata/settings/settings_format.h"
#include "productdata/settings/settings_manager.h"
#include "productdata/settings/tests/golden_files.h"
#include "productdata/settings/tests/settings_test_support.h"

#ifndef _WIN32
#include <stdlib.h>
#include <unistd.h>
#endif

namespace {

using namespace Quorvel::Setting;
using Quorvel::RecordFile::FsError;
using Quorvel::RecordFile::SystemFileSystem;

Quorvel::MachineID::CData GoldenMachineRecord() {
  Quorvel::MachineID::CData record;
  record.words = {0x1234, 0xABCD, 0x0001, 0xFFFF, 0x8000, 0x0F0F, 0x5A5A, 0x0042};
  return record;
}

class SettingsManagerFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
#ifndef _WIN32
    // Natively the common application-data folder is a fresh folder of this run.
    static char folder[] = "/tmp/settings_manager_test_XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    ::setenv("PRODUCT_COMMON_APPDATA", folder, 1);
#endif
  }

  void SetUp() override {
    Quorvel::DataFolder::CreateDataFolder();
    SystemFileSystem().Delete(paths.GetSettingFilePath());
  }
  void TearDown() override { SystemFileSystem().Delete(paths.GetSettingFilePath()); }

  void Plant(const std::string& goldenName) {
    const std::vector<unsigned char> bytes = SettingsGolden::Load(goldenName);
    FsError error;
    const std::string temp = paths.GetSettingFilePath() + ".plant";
    std::unique_ptr<Quorvel::RecordFile::IFile> file = SystemFileSystem().CreateNew(temp, error);
    ASSERT_TRUE(file) << static_cast<int>(error);
    ASSERT_TRUE(file->Write(bytes.data(), bytes.size()));
    ASSERT_EQ(file->ReplaceTarget(paths.GetSettingFilePath()), FsError::kNone);
  }

  bool ReadsAsVersion3() {
    V3::CData data;
    Quorvel::RecordFile::CEncryptedRecordFile file(paths.GetSettingFilePath(), machineRecord);
    Object::CObject<V3::CParser> parser(new V3::CParser(&data));
    try {
      file.Read(*parser);
      return true;
    } catch (...) {
      return false;
    }
  }

  CManager Manager() {
    CManager manager;
    manager.SetMachineRecord(machineRecord);
    return manager;
  }

  CQuorvelPathMgr paths;
  const Quorvel::MachineID::CData machineRecord = GoldenMachineRecord();
  const int migrate = 1;
};

TEST_F(SettingsManagerFile, NoFileLoadsNothing) {
  V3::CData data;
  EXPECT_EQ(Manager().Load(data, &migrate), 0);
}

TEST_F(SettingsManagerFile, GoldenVersion3FileLoads) {
  Plant("v3_known.dat");
  V3::CData data;
  ASSERT_EQ(Manager().Load(data, &migrate), 1);
  V3::CData expected;
  SettingsTest::FillKnown(expected);
  EXPECT_EQ(SettingsTest::SerializeBytes<V3::CSerializer>(data), SettingsTest::SerializeBytes<V3::CSerializer>(expected));
}

TEST_F(SettingsManagerFile, Version3FileUnderAnotherMachineRecordDoesNotLoad) {
  Plant("v3_known.dat");
  CManager manager;
  Quorvel::MachineID::CData other = machineRecord;
  other.words[7] ^= 1;
  manager.SetMachineRecord(other);
  V3::CData data;
  EXPECT_EQ(manager.Load(data, &migrate), 0);
}

TEST_F(SettingsManagerFile, GoldenVersion2FileMigratesToVersion3OnDisk) {
  Plant("v2_known.dat");
  ASSERT_FALSE(ReadsAsVersion3());
  const int noMigration = 0;
  V3::CData data;
  ASSERT_EQ(Manager().Load(data, &noMigration), 1);
  EXPECT_FALSE(ReadsAsVersion3());

  data.networkShare.enabled = 1;
  ASSERT_EQ(Manager().Load(data, &migrate), 1);
  EXPECT_EQ(data.networkShare.enabled, 0);
  EXPECT_TRUE(data.networkShare.path.empty());
  EXPECT_EQ(data.keyList.GetCount(), 2u);
  EXPECT_TRUE(ReadsAsVersion3());

  V3::CData again;
  ASSERT_EQ(Manager().Load(again, &migrate), 1);
  EXPECT_EQ(SettingsTest::SerializeBytes<V3::CSerializer>(again), SettingsTest::SerializeBytes<V3::CSerializer>(data));
}

TEST_F(SettingsManagerFile, SaveReplacesTheFileAndLoadsBack) {
  V3::CData data;
  SettingsTest::FillKnown(data);
  ASSERT_EQ(Manager().Save(data), 1);
  data.signIn.option = 5;
  ASSERT_EQ(Manager().Save(data), 1);
  V3::CData back;
  ASSERT_EQ(Manager().Load(back, &migrate), 1);
  EXPECT_EQ(back.signIn.option, 5);
}

#ifndef _WIN32
TEST_F(SettingsManagerFile, SavedFileOpensInTheIndependentScript) {
  V3::CData data;
  SettingsTest::FillKnown(data);
  ASSERT_EQ(Manager().Save(data), 1);
  const std::string command = std::string("python3 ") + SettingsGolden::Path("make_golden.py") + " open '" +
                              Quorvel::DataFolder::ToNativePath(paths.GetSettingFilePath()) + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), &::pclose);
  ASSERT_TRUE(pipe);
  std::string hex;
  char chunk[512];
  while (std::fgets(chunk, sizeof chunk, pipe.get()) != nullptr) hex += chunk;
  std::string expected;
  for (unsigned char byte : SettingsGolden::Load("v3_known.payload")) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", byte);
    expected += two;
  }
  EXPECT_EQ(hex, expected);
}
#endif

}  // namespace
