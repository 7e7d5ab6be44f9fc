// The whole road of an event under Wine: the lock-program stand-in in its own process,
// HalcyraAPI's thread and window, the plug-in's receiver window, and the host library
// stand-in that keeps every record.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "loggerplugin/tests/golden_data.h"
#include "loggerplugin/tests/plugin_test_support.h"
#include "testing/aloghost/plugin_host.h"
#include "testing/alogstub/alog_stub.h"
#include "testing/lockprogram/lock_program_runner.h"

namespace {

using namespace PluginTest;

std::vector<AlogStubRecord> Records() {
  std::vector<AlogStubRecord> records(static_cast<size_t>(AlogStub_RecordCount()));
  for (size_t i = 0; i < records.size(); ++i) AlogStub_GetRecord(static_cast<int>(i), &records[i]);
  return records;
}

int32_t KindOf(const AlogStubRecord& record) {
  int32_t kind = 0;
  std::memcpy(&kind, record.data, 4);
  return kind;
}

std::vector<uint8_t> Text(int(WINAPI* fn)(const void*, const int*, char*, UINT), const void* record) {
  char buffer[256];
  const int zero = 0;
  const int n = fn(record, &zero, buffer, sizeof buffer);
  return std::vector<uint8_t>(buffer, buffer + (n > 0 ? n : 0));
}

TEST(LoggerEndToEnd, EachEventBecomesOneRecordWithTheScheduledFlags) {
  const std::string dir = UniqueDirectory("halcyra_e2e");
  const std::string folder = dir + "\\HalcyraProLogger";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  WriteFileBytes(folder + "\\ZEPHLogger.dat", golden::zephlogger_e2e_mode1_dat);
  WriteFileBytes(folder + "\\notification.dat", golden::notification_all1_dat);
  AlogStub_Reset();
  AlogStub_SetSettingDirectory(dir.c_str());

  AlogHost::CPluginHost host;
  ASSERT_TRUE(host.Load(LockProgram::OwnFolder() + "HalcyraLogger.dll"));
  uint8_t info[32];
  ASSERT_EQ(host.GetDllInfomation2(0, info), 1);
  ASSERT_EQ(host.LoggerApiEnableNotification(TRUE), 1);
  ASSERT_EQ(host.OnInit(FALSE), 0);
  ASSERT_EQ(host.LoggingStart(), 0);

  const int32_t before = static_cast<int32_t>(std::time(nullptr));
  ASSERT_EQ(LockProgram::Run("--send 1,2,3,4,short,foreign", {}), 1) << "HalcyraAPI must announce exactly once";
  const int32_t after = static_cast<int32_t>(std::time(nullptr));

  const auto records = Records();
  ASSERT_EQ(records.size(), 3u) << "kind 3 is not logged; the short and the foreign payload make no record";
  const struct {
    int32_t kind;
    uint32_t flags;
  } expected[] = {{1, 7}, {2, 3}, {4, 1}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(KindOf(records[i]), expected[i].kind) << i;
    EXPECT_EQ(records[i].flags, expected[i].flags) << i;
    EXPECT_EQ(std::memcmp(records[i].guid, kPluginGuid, 16), 0) << i;
    EXPECT_EQ(records[i].size, 4u);
    EXPECT_GE(records[i].time, before - 1);
    EXPECT_LE(records[i].time, after + 1);
  }

  // The host shows the records it got with the plug-in's texts, in code page 932.
  const std::vector<uint8_t>* listTexts[] = {&golden::text_7_bin, &golden::text_8_bin, &golden::text_10_bin};
  const std::vector<uint8_t>* csvTexts[] = {&golden::csv_kind1_bin, &golden::csv_kind2_bin, &golden::csv_kind4_bin};
  for (size_t i = 0; i < 3; ++i) {
    const int32_t kind = KindOf(records[i]);
    HostRecord v4 = OwnRecord(&kind, records[i].flags);
    HostRecord v3 = v4;
    v3.flags = (records[i].flags & 2) ? 1 : 0;
    EXPECT_EQ(Text(host.LoggerApiGetListViewDrawDataV4, &v4), *listTexts[i]) << i;
    EXPECT_EQ(Text(host.GetListViewDrawData, &v3), *listTexts[i]) << i;
    EXPECT_EQ(Text(host.LoggerApiGetCSVDataV4, &v4), *csvTexts[i]) << i;
    EXPECT_EQ(Text(host.GetCSVDataV3_0_0, &v3), *csvTexts[i]) << i;
  }

  ASSERT_EQ(host.LoggingStop(), 0);
  EXPECT_EQ(LockProgram::Run("--linger 800 --send 1,2", {}), 0) << "nobody may answer after LoggingStop";
  ASSERT_EQ(host.OnExit(), 0);
  EXPECT_EQ(LockProgram::Run("--linger 800 --send 1,2", {}), 0);
  EXPECT_EQ(AlogStub_RecordCount(), 3);

  // Logging reads the files and never writes them.
  EXPECT_EQ(ReadFileBytes(folder + "\\ZEPHLogger.dat"), golden::zephlogger_e2e_mode1_dat);
  EXPECT_EQ(ReadFileBytes(folder + "\\notification.dat"), golden::notification_all1_dat);
  host.Unload();
  RemoveTree(dir);
}

TEST(LoggerEndToEnd, ModeOffSendsEveryLoggedKindWithFlagOneOnly) {
  const std::string dir = UniqueDirectory("halcyra_e2e_off");
  const std::string folder = dir + "\\HalcyraProLogger";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  WriteFileBytes(folder + "\\ZEPHLogger.dat", golden::zephlogger_e2e_mode1_dat);
  AlogStub_Reset();
  AlogStub_SetSettingDirectory(dir.c_str());

  AlogHost::CPluginHost host;
  ASSERT_TRUE(host.Load(LockProgram::OwnFolder() + "HalcyraLogger.dll"));
  ASSERT_EQ(host.OnInit(FALSE), 0);
  ASSERT_EQ(host.LoggingStart(), 0);
  ASSERT_EQ(LockProgram::Run("--send 4,1,empty,long:2,3,9", {}), 1);
  const auto records = Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(KindOf(records[0]), 4);
  EXPECT_EQ(KindOf(records[1]), 1);
  EXPECT_EQ(KindOf(records[2]), 2);
  for (const auto& record : records) EXPECT_EQ(record.flags, 1u);
  EXPECT_EQ(host.OnExit(), 0);
  host.Unload();
  RemoveTree(dir);
}

int CurrentLocalSlot() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return 2 * (24 * now.wDayOfWeek + now.wHour) + (now.wMinute >= 30 ? 1 : 0);
}

// The schedule file written out here from its documented form: every slot `others`, the
// slots of the current local half hour (and the next, should the run cross into it) `now`.
std::vector<uint8_t> ScheduleFile(int now, int others) {
  const int slot = CurrentLocalSlot();
  std::string text = "[notification]\r\nschedule=";
  for (int i = 0; i < 336; ++i) {
    if (i != 0) text += ",";
    text += std::to_string(i == slot || i == (slot + 1) % 336 ? now : others);
  }
  text += "\r\n\r\n";
  return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(LoggerEndToEnd, TheCurrentLocalHalfHourDecidesTheNotification) {
  const struct {
    int now;
    int others;
    uint32_t flags;
  } cases[] = {{1, 0, 7}, {0, 1, 1}};
  for (const auto& c : cases) {
    const std::string dir = UniqueDirectory("halcyra_e2e_slot");
    const std::string folder = dir + "\\HalcyraProLogger";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    WriteFileBytes(folder + "\\ZEPHLogger.dat", golden::zephlogger_e2e_mode1_dat);
    WriteFileBytes(folder + "\\notification.dat", ScheduleFile(c.now, c.others));
    AlogStub_Reset();
    AlogStub_SetSettingDirectory(dir.c_str());
    AlogHost::CPluginHost host;
    ASSERT_TRUE(host.Load(LockProgram::OwnFolder() + "HalcyraLogger.dll"));
    host.LoggerApiEnableNotification(TRUE);
    ASSERT_EQ(host.OnInit(FALSE), 0);
    ASSERT_EQ(host.LoggingStart(), 0);
    ASSERT_EQ(LockProgram::Run("--send 1", {}), 1);
    const auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].flags, c.flags) << "current slot " << c.now << ", others " << c.others;
    EXPECT_EQ(host.OnExit(), 0);
    host.Unload();
    RemoveTree(dir);
  }
}

}  // namespace
