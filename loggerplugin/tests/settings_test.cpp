#include <gtest/gtest.h>

#include <climits>

#include "loggerplugin/core/log_settings.h"
#include "loggerplugin/core/number_text.h"
#include "loggerplugin/core/settings_text.h"
#include "loggerplugin/tests/golden_data.h"

namespace QuorvelLogger {
namespace {

std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

struct NumberCase {
  const char* text;
  int32_t value;
};

TEST(NumberText, ParsesLikeAtoiButSaturates) {
  const NumberCase cases[] = {
      {"12", 12},
      {"  -7", -7},
      {"\t+3", 3},
      {" 2x", 2},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"- 5", 0},
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX},
      {"99999999999999999999999", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-2147483649", INT32_MIN},
      {"-99999999999999999999999", INT32_MIN},
      {"0007", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << '"' << c.text << '"';
}

TEST(SettingsText, DefaultsWriteTheGoldenFiles) {
  const CLogSetting defaults;
  EXPECT_EQ(LoggerSettingText(defaults, 0), AsText(golden::zephlogger_default_mode0_dat));
  EXPECT_EQ(LoggerSettingText(defaults, 1), AsText(golden::zephlogger_default_mode1_dat));
  // Only the value 1 is the notification mode.
  EXPECT_EQ(LoggerSettingText(defaults, 2), AsText(golden::zephlogger_default_mode0_dat));
  CNotificationSetting all1;
  all1.schedule.SetAll(1);
  EXPECT_EQ(NotificationText(all1), AsText(golden::notification_all1_dat));
}

TEST(SettingsText, ReadsThePlantedFileAndWritesItBackByteForByte) {
  CLogSetting setting;
  ReadLoggerSettingText(AsText(golden::zephlogger_e2e_mode1_dat), 1, setting);
  EXPECT_EQ(setting.Item(1), (CLogItem{1, 1, 1}));
  EXPECT_EQ(setting.Item(2), (CLogItem{1, 1, 0}));
  EXPECT_EQ(setting.Item(3), (CLogItem{0, 0, 0}));
  EXPECT_EQ(setting.Item(4), (CLogItem{1, 0, 0}));
  EXPECT_EQ(LoggerSettingText(setting, 1), AsText(golden::zephlogger_e2e_mode1_dat));
}

TEST(SettingsText, ModeOffReadsOnlyTheLogSection) {
  CLogSetting setting;
  ReadLoggerSettingText(AsText(golden::zephlogger_e2e_mode1_dat), 0, setting);
  EXPECT_EQ(setting.Item(1), (CLogItem{1, 0, 0}));
  EXPECT_EQ(setting.Item(3), (CLogItem{0, 0, 0}));
}

TEST(SettingsText, MissingKeysKeepValuesAndNumbersConvertLeniently) {
  CLogSetting setting;
  setting.Item(2).log = 5;
  ReadLoggerSettingText("[Log]\r\nLogAlarm=0\r\nLogLock=abc\r\nLogChangeSetting= 2x\r\n", 0, setting);
  EXPECT_EQ(setting.Item(1).log, 0);
  EXPECT_EQ(setting.Item(2).log, 5);
  EXPECT_EQ(setting.Item(3).log, 2);
  EXPECT_EQ(setting.Item(4).log, 0);
}

TEST(SettingsText, ScheduleIsTakenOnlyWithExactly336Numbers) {
  CNotificationSetting setting;
  setting.schedule.SetAll(1);
  ReadNotificationText(AsText(golden::notification_sunday_first_hour0_dat), setting);
  EXPECT_EQ(setting.schedule.Slot(0), 0);
  EXPECT_EQ(setting.schedule.Slot(1), 0);
  EXPECT_EQ(setting.schedule.Slot(2), 1);

  std::string row335 = "1";
  for (int i = 1; i < 335; ++i) row335 += ",0";
  CNotificationSetting kept;
  kept.schedule.SetAll(1);
  ReadNotificationText("[notification]\r\nschedule=" + row335 + "\r\n", kept);
  EXPECT_EQ(kept.schedule.Slot(5), 1) << "335 numbers must leave the schedule alone";
  ReadNotificationText("[notification]\r\nschedule=" + row335 + ",0,0\r\n", kept);
  EXPECT_EQ(kept.schedule.Slot(5), 1) << "337 numbers must leave the schedule alone";

  ReadNotificationText("[notification]\r\nschedule=x" + row335.substr(1) + ",1\r\n", kept);
  EXPECT_EQ(kept.schedule.Slot(0), 0) << "a field that is not a number reads as 0";
  EXPECT_EQ(kept.schedule.Slot(5), 0);
  EXPECT_EQ(kept.schedule.Slot(335), 1);
}

struct SlotCase {
  int weekday, hour, minute, slot;
};

TEST(WeekSchedule, SlotIndexOfHalfHours) {
  const SlotCase cases[] = {{0, 0, 29, 0}, {0, 0, 30, 1}, {1, 0, 0, 48}, {6, 23, 59, 335}, {3, 12, 45, 2 * (72 + 12) + 1}};
  for (const auto& c : cases) EXPECT_EQ(SlotIndex(c.weekday, c.hour, c.minute), c.slot);
  CNotificationSetting setting;
  setting.schedule.Slot(48) = 1;
  setting.schedule.Slot(49) = 2;
  EXPECT_TRUE(IsNotifySlot(setting, 1, 0, 10));
  EXPECT_FALSE(IsNotifySlot(setting, 1, 0, 40)) << "only the value 1 means notify";
  EXPECT_FALSE(IsNotifySlot(setting, 0, 0, 10));
  EXPECT_FALSE(IsNotifySlot(setting, 7, 0, 0));
}

struct FlagCase {
  uint8_t mode;
  bool notifyTime;
  CLogItem item;
  uint32_t flags;
};

TEST(RecordFlags, FollowModeScheduleAndItem) {
  const FlagCase cases[] = {
      {1, true, {1, 1, 1}, 7},  {1, true, {1, 1, 0}, 3}, {1, true, {1, 0, 1}, 1}, {1, false, {1, 1, 1}, 1},
      {1, true, {2, 1, 1}, 1},  {0, true, {1, 1, 1}, 1}, {2, true, {1, 1, 1}, 1}, {1, true, {1, 2, 1}, 1},
      {1, true, {1, 1, 2}, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RecordFlags(c.mode, c.notifyTime, c.item), c.flags)
        << "mode " << int(c.mode) << " time " << c.notifyTime << " item " << c.item.log << c.item.notify << c.item.screenShot;
  }
}

}  // namespace
}  // namespace QuorvelLogger
