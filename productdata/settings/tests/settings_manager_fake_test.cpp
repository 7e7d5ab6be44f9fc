// The settings manager over a fake file system: what a failed save leaves, and loading when the
// migration save fails.
#include <gtest/gtest.h>

#include "productdata/datafolder/path_mgr.h"
#include "productdata/recordfile/tests/fake_file_system.h"
#include "productdata/settings/settings_manager.h"
#include "productdata/settings/tests/golden_files.h"
#include "productdata/settings/tests/settings_test_support.h"

namespace {

using namespace Quorvel::Setting;

class SettingsManagerFake : public ::testing::Test {
 protected:
  SettingsManagerFake() : manager(fs.Files(CQuorvelPathMgr().GetCommonAppDataFolderPath())) {
    Quorvel::MachineID::CData record;
    record.words = {0x1234, 0xABCD, 0x0001, 0xFFFF, 0x8000, 0x0F0F, 0x5A5A, 0x0042};
    manager.SetMachineRecord(record);
  }
  std::string Path() const { return CQuorvelPathMgr().GetSettingFilePath(); }

  RecordFileTest::CFakeFileSystem fs;
  CManager manager;
  const int migrate = 1;
};

TEST_F(SettingsManagerFake, FailedSaveKeepsTheFileItReplaces) {
  V3::CData data;
  SettingsTest::FillKnown(data);
  ASSERT_EQ(manager.Save(data), 1);
  EXPECT_FALSE(fs.foldersCreated.empty()) << "the data folder is made first";
  const std::vector<unsigned char> saved = fs.Bytes(Path());
  fs.failWrites = true;
  data.keyList.RemoveAll();
  EXPECT_EQ(manager.Save(data), 0);
  EXPECT_EQ(fs.Bytes(Path()), saved);
  EXPECT_EQ(fs.files.size(), 1u);
  V3::CData back;
  ASSERT_EQ(manager.Load(back, &migrate), 1);
  EXPECT_EQ(back.keyList.GetCount(), 2u);
}

TEST_F(SettingsManagerFake, Version2StillLoadsWhenItsMigrationCannotBeSaved) {
  fs.Put(Path(), SettingsGolden::Load("v2_known.dat"));
  fs.failWrites = true;
  V3::CData data;
  EXPECT_EQ(manager.Load(data, &migrate), 1);
  EXPECT_EQ(fs.Bytes(Path()), SettingsGolden::Load("v2_known.dat"));
  fs.failWrites = false;
  ASSERT_EQ(manager.Load(data, &migrate), 1);
  EXPECT_NE(fs.Bytes(Path()), SettingsGolden::Load("v2_known.dat"));
}

TEST_F(SettingsManagerFake, DamagedFileLoadsNeitherVersion) {
  std::vector<unsigned char> damaged = SettingsGolden::Load("v3_known.dat");
  damaged[damaged.size() / 2] ^= 0x40;
  fs.Put(Path(), damaged);
  V3::CData data;
  EXPECT_EQ(manager.Load(data, &migrate), 0);
  EXPECT_EQ(fs.Bytes(Path()), damaged) << "nothing is written after a failed load";
}

}  // namespace
