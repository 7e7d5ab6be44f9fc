#include <gtest/gtest.h>

#include "loggerplugin/core/settings_blob.h"
#include "loggerplugin/tests/golden_data.h"

namespace QuorvelLogger::InstallSetting {
namespace {

TEST(SettingsBlob, DefaultsExportAsTheGoldenBlocks) {
  const CLogSetting defaults;
  const CNotificationSetting zeroSlots;
  EXPECT_EQ(ExportBlob(defaults, 0, zeroSlots), golden::blob_default_mode0_bin);
  EXPECT_EQ(ExportBlob(defaults, 1, zeroSlots), golden::blob_default_mode1_bin);
  EXPECT_EQ(ExportBlob(defaults, 7, zeroSlots).size(), kBlobSizeWithoutSchedule);
}

TEST(SettingsBlob, ParserReadsWhatTheSerializerWrote) {
  CContent written;
  written.mode = 1;
  written.log.Item(2) = CLogItem{0, 1, 1};
  written.log.Item(4) = CLogItem{-3, 1, 0};
  written.notification.schedule.Slot(17) = 1;
  written.notification.schedule.Slot(335) = -9;
  std::vector<uint8_t> blob;
  CSerializer(&written).Write(blob);
  ASSERT_EQ(blob.size(), kBlobSizeWithSchedule);
  CContent read = EmptyContent();
  CParser(&read).Read(blob.data(), blob.size());
  EXPECT_EQ(read.mode, 1);
  EXPECT_EQ(read.log, written.log);
  EXPECT_EQ(read.notification, written.notification);
}

int ParseError(std::vector<uint8_t> bytes) {
  CContent content = EmptyContent();
  try {
    CParser(&content).Read(bytes.data(), bytes.size());
  } catch (CParser::_Throw error) {
    return error;
  }
  return 0;
}

TEST(SettingsBlob, ParserRejectsDamagedBlocks) {
  auto blob0 = golden::blob_default_mode0_bin;
  EXPECT_EQ(ParseError(blob0), 0);
  EXPECT_EQ(ParseError({}), CParser::BadVersion);
  EXPECT_EQ(ParseError({0x00, 0x00, 0x01}), CParser::BadVersion);
  auto version2 = blob0;
  version2[2] = 0x02;
  EXPECT_EQ(ParseError(version2), CParser::BadVersion);
  EXPECT_EQ(ParseError({0x00, 0x00, 0x01, 0x00}), CParser::Truncated);
  auto trailing = blob0;
  trailing.push_back(0);
  EXPECT_EQ(ParseError(trailing), CParser::Truncated);
  auto shortOne = blob0;
  shortOne.pop_back();
  EXPECT_EQ(ParseError(shortOne), CParser::Truncated);
  auto mode1Short = blob0;
  mode1Short[4] = 1;
  EXPECT_EQ(ParseError(mode1Short), CParser::Truncated);
  EXPECT_THROW(CParser(nullptr).Read(blob0.data(), blob0.size()), CParser::_Throw);
  std::vector<uint8_t> out;
  EXPECT_THROW(CSerializer(nullptr).Write(out), CSerializer::_Throw);
}

class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int kind = 1; kind <= 4; ++kind) log.Item(kind) = CLogItem{1, 1, 1};
    notification.schedule.SetAll(5);
  }
  CLogSetting log;
  CNotificationSetting notification;
};

TEST_F(ImportTest, WrongSizesAndVersionsChangeNothing) {
  auto trailing = golden::blob_default_mode0_bin;
  trailing.push_back(0);
  const CLogSetting before = log;
  EXPECT_FALSE(ApplyImport(trailing.data(), trailing.size(), 1, log, notification));
  EXPECT_FALSE(ApplyImport(trailing.data(), 0, 1, log, notification));
  EXPECT_FALSE(ApplyImport(nullptr, 21, 1, log, notification));
  auto version2 = golden::blob_default_mode0_bin;
  version2[2] = 2;
  EXPECT_FALSE(ApplyImport(version2.data(), version2.size(), 1, log, notification));
  // Right size for a mode-1 block, but the mode byte says 0: the parser finds bytes left.
  auto wrongMode = golden::blob_default_mode1_bin;
  wrongMode[4] = 0;
  EXPECT_FALSE(ApplyImport(wrongMode.data(), wrongMode.size(), 1, log, notification));
  EXPECT_EQ(log, before);
  EXPECT_EQ(notification.schedule.Slot(0), 5);
}

TEST_F(ImportTest, ModeOneBlockIntoPluginWithModeOff) {
  CContent source;
  source.mode = 1;
  source.log.Item(1) = CLogItem{0, 1, 1};
  source.notification.schedule.SetAll(0);
  std::vector<uint8_t> blob;
  CSerializer(&source).Write(blob);
  ASSERT_TRUE(ApplyImport(blob.data(), blob.size(), 0, log, notification));
  EXPECT_EQ(log.Item(1), (CLogItem{0, 0, 0}));
  EXPECT_EQ(log.Item(2), (CLogItem{1, 0, 0}));
  EXPECT_EQ(notification.schedule.Slot(100), 1);
}

TEST_F(ImportTest, ModeZeroBlockIntoPluginWithModeOn) {
  auto blob = golden::blob_default_mode0_bin;
  blob[5] = 0;  // kind 1 not logged
  ASSERT_TRUE(ApplyImport(blob.data(), blob.size(), 1, log, notification));
  EXPECT_EQ(log.Item(1), (CLogItem{0, 0, 0}));
  EXPECT_EQ(log.Item(4), (CLogItem{1, 0, 0}));
  EXPECT_EQ(notification.schedule.Slot(0), 1);
  EXPECT_EQ(notification.schedule.Slot(335), 1);
}

TEST_F(ImportTest, ModeOneBlockIntoPluginWithModeOnTakesTheSchedule) {
  CContent source;
  source.mode = 1;
  source.log.Item(3) = CLogItem{1, 1, 0};
  source.notification.schedule.Slot(7) = 1;
  std::vector<uint8_t> blob;
  CSerializer(&source).Write(blob);
  ASSERT_TRUE(ApplyImport(blob.data(), blob.size(), 1, log, notification));
  EXPECT_EQ(log.Item(3), (CLogItem{1, 1, 0}));
  EXPECT_EQ(notification.schedule.Slot(7), 1);
  EXPECT_EQ(notification.schedule.Slot(8), 0);
}

}  // namespace
}  // namespace QuorvelLogger::InstallSetting
