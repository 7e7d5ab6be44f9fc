// The plug-in's exports one by one, loaded by a host stand-in in this process.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "loggerplugin/tests/golden_data.h"
#include "loggerplugin/tests/plugin_test_support.h"
#include "testing/aloghost/plugin_host.h"
#include "testing/alogstub/alog_stub.h"
#include "testing/lockprogram/lock_program_runner.h"

namespace {

using namespace PluginTest;

class PluginTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = UniqueDirectory("halcyra_plugin");
    m_folder = m_dir + "\\HalcyraProLogger";
    AlogStub_Reset();
    AlogStub_SetDirectoryMode(kAlogDirectoryNormal);
    AlogStub_SetSettingDirectory(m_dir.c_str());
    ASSERT_TRUE(m_host.Load(LockProgram::OwnFolder() + "HalcyraLogger.dll"));
  }
  void TearDown() override {
    if (m_host.IsLoaded()) m_host.OnExit();
    m_host.Unload();
    AlogStub_SetDirectoryMode(kAlogDirectoryNormal);
    RemoveTree(m_dir);
  }
  void Plant(const char* name, const std::vector<uint8_t>& bytes) {
    CreateDirectoryA(m_folder.c_str(), nullptr);
    WriteFileBytes(m_folder + "\\" + name, bytes);
  }
  std::optional<std::vector<uint8_t>> Saved(const char* name) { return ReadFileBytes(m_folder + "\\" + name); }
  std::vector<uint8_t> Export() {
    std::vector<uint8_t> blob(m_host.ExportSetting(nullptr, 0));
    m_host.ExportSetting(blob.data(), static_cast<UINT>(blob.size()));
    return blob;
  }

  std::string m_dir;
  std::string m_folder;
  AlogHost::CPluginHost m_host;
};

using PluginExports = PluginTestBase;

TEST_F(PluginExports, InformationBlockIsExactly32Bytes) {
  uint8_t block[40];
  std::memset(block, 0xCC, sizeof block);
  EXPECT_NE(m_host.GetDllInfomation(block), 0);
  const uint8_t expected[16] = {0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x00, 0x02, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00};
  EXPECT_EQ(std::memcmp(block, expected, 16), 0);
  EXPECT_EQ(std::memcmp(block + 16, kPluginGuid, 16), 0);
  EXPECT_EQ(block[32], 0xCC);
  uint8_t second[40];
  std::memset(second, 0xCC, sizeof second);
  EXPECT_EQ(m_host.GetDllInfomation2(0x7777, second), 1);
  EXPECT_EQ(std::memcmp(block, second, sizeof second), 0);
  EXPECT_EQ(m_host.GetDllInfomation(nullptr), 0);
  EXPECT_EQ(m_host.GetDllInfomation2(1, nullptr), 0);
}

TEST_F(PluginExports, NotificationModeIsTheLowByte) {
  EXPECT_EQ(m_host.LoggerApiEnableNotification(0x100), 1);
  EXPECT_EQ(m_host.ExportSetting(nullptr, 0), 21u);
  EXPECT_EQ(m_host.LoggerApiEnableNotification(0x101), 1);
  EXPECT_EQ(m_host.ExportSetting(nullptr, 0), 1397u);
}

TEST_F(PluginExports, LifecycleCallsOutOfOrder) {
  EXPECT_EQ(m_host.LoggingStart(), -1);
  EXPECT_EQ(m_host.LoggingStop(), 0);
  EXPECT_EQ(m_host.OnExit(), 0);
  EXPECT_EQ(m_host.OnExit(), 0);
  EXPECT_EQ(m_host.OnInit(FALSE), 0);
  EXPECT_EQ(m_host.OnInit(FALSE), 0) << "a second OnInit keeps binding and window";
  EXPECT_EQ(m_host.LoggingStart(), 0);
  EXPECT_EQ(m_host.LoggingStop(), 0);
  EXPECT_EQ(m_host.LoggingStart(), 0) << "start again after a stop";
  EXPECT_EQ(m_host.OnExit(), 0);
  EXPECT_EQ(m_host.LoggingStart(), -1);
  EXPECT_EQ(m_host.OnInit(FALSE), 0) << "OnInit after OnExit";
}

TEST_F(PluginExports, OptionPageExportsAnswerAsWithoutAPage) {
  EXPECT_EQ(m_host.OnCreateOptionPage(nullptr, 0), nullptr);
  EXPECT_EQ(m_host.LoggerApiCreateOptionPageV4(nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(m_host.LoggerApiCreateOptionPageV4(nullptr, 1, nullptr), nullptr);
  EXPECT_EQ(m_host.LoggerApiIsChangeOptionPage(0), 0);
  EXPECT_EQ(m_host.LoggerApiIsChangeOptionPage(1), 0);
  EXPECT_EQ(m_host.OnApplayOptionPage(0), 1);
  m_host.OnDestroyOptionPage(0);
}

TEST_F(PluginExports, PlantedFilesLoadAndImportSavesThemByteForByte) {
  Plant("ZEPHLogger.dat", golden::zephlogger_e2e_mode1_dat);
  Plant("notification.dat", golden::notification_sunday_first_hour0_dat);
  m_host.LoggerApiEnableNotification(TRUE);
  ASSERT_EQ(m_host.OnInit(FALSE), 0);
  EXPECT_EQ(Export(), golden::blob_e2e_mode1_bin);

  DeleteFileA((m_folder + "\\ZEPHLogger.dat").c_str());
  DeleteFileA((m_folder + "\\notification.dat").c_str());
  RemoveDirectoryA(m_folder.c_str());
  const auto& blob = golden::blob_e2e_mode1_bin;
  ASSERT_EQ(m_host.ImportSetting(blob.data(), static_cast<UINT>(blob.size())), 1);
  EXPECT_EQ(Saved("ZEPHLogger.dat"), golden::zephlogger_e2e_mode1_dat);
  EXPECT_EQ(Saved("notification.dat"), golden::notification_sunday_first_hour0_dat);
}

TEST_F(PluginExports, ModeOffReadsAndWritesTheLogSectionOnly) {
  Plant("ZEPHLogger.dat", golden::zephlogger_e2e_mode1_dat);
  const std::vector<uint8_t> foreignSchedule = {'k', 'e', 'e', 'p'};
  Plant("notification.dat", foreignSchedule);
  ASSERT_EQ(m_host.OnInit(FALSE), 0);
  std::vector<uint8_t> expected = golden::blob_default_mode0_bin;
  expected[5 + 2 * 4] = 0;  // kind 3 not logged
  EXPECT_EQ(Export(), expected);
  const auto& blob = golden::blob_default_mode0_bin;
  ASSERT_EQ(m_host.ImportSetting(blob.data(), static_cast<UINT>(blob.size())), 1);
  EXPECT_EQ(Saved("ZEPHLogger.dat"), golden::zephlogger_default_mode0_dat);
  EXPECT_EQ(Saved("notification.dat"), foreignSchedule);
}

// A settings file is only ever replaced by a complete new one: when the replacing cannot
// happen (here another program holds the file without letting it be deleted), the old file
// stays as it was and no half-written or temporary file is left beside it.
TEST_F(PluginExports, ASaveThatCannotReplaceTheFileLeavesItWhole) {
  Plant("ZEPHLogger.dat", golden::zephlogger_e2e_mode1_dat);
  ASSERT_EQ(m_host.OnInit(FALSE), 0);
  HANDLE holder = CreateFileA((m_folder + "\\ZEPHLogger.dat").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  const auto& blob = golden::blob_default_mode0_bin;
  m_host.ImportSetting(blob.data(), static_cast<UINT>(blob.size()));
  CloseHandle(holder);
  EXPECT_EQ(Saved("ZEPHLogger.dat"), golden::zephlogger_e2e_mode1_dat);

  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((m_folder + "\\*.new-*").c_str(), &found);
  EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "left behind: " << found.cFileName;
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

// A settings file larger than any the plug-in writes is not read at all: its parse would
// hold the host's thread for as long as the file's size allows.
TEST_F(PluginExports, OversizedSettingsFilesAreNotRead) {
  const std::string content = "[Log]\r\nLogAlarm=0\r\n";
  auto padded = [&](size_t size) {
    std::vector<uint8_t> bytes(content.begin(), content.end());
    while (bytes.size() < size) bytes.push_back(bytes.size() % 2 == 0 ? '\r' : '\n');
    return bytes;
  };
  std::vector<uint8_t> alarmOff = golden::blob_default_mode0_bin;
  alarmOff[5 + 3 * 4] = 0;

  Plant("ZEPHLogger.dat", padded(64 * 1024 + 1));
  ASSERT_EQ(m_host.OnInit(FALSE), 0);
  EXPECT_EQ(Export(), golden::blob_default_mode0_bin) << "one byte over the limit";

  Plant("ZEPHLogger.dat", padded(64 * 1024));
  ASSERT_EQ(m_host.OnInit(FALSE), 0);
  EXPECT_EQ(Export(), alarmOff) << "at the limit the file is still read";
}

TEST_F(PluginExports, ImportRejectsDamagedBlocksBeforeTouchingAnything) {
  ASSERT_EQ(m_host.OnInit(FALSE), 0);
  std::vector<uint8_t> trailing = golden::blob_default_mode0_bin;
  trailing.push_back(0);
  std::vector<uint8_t> version2 = golden::blob_default_mode0_bin;
  version2[2] = 2;
  EXPECT_EQ(m_host.ImportSetting(trailing.data(), static_cast<UINT>(trailing.size())), 0);
  EXPECT_EQ(m_host.ImportSetting(version2.data(), static_cast<UINT>(version2.size())), 0);
  EXPECT_EQ(m_host.ImportSetting(nullptr, 21), 0);
  EXPECT_EQ(m_host.ImportSetting(trailing.data(), 0), 0);
  EXPECT_EQ(m_host.ImportSetting(trailing.data(), 0x7FFFFFFF), 0) << "a forged size is refused before any copy";
  EXPECT_FALSE(Exists(m_folder)) << "nothing may be saved";
}

TEST_F(PluginExports, ExportIntoAShortBufferWritesExactlyItsSize) {
  uint8_t buffer[32];
  std::memset(buffer, 0xCC, sizeof buffer);
  EXPECT_EQ(m_host.ExportSetting(buffer, 10), 21u);
  EXPECT_EQ(std::memcmp(buffer, golden::blob_default_mode0_bin.data(), 10), 0);
  EXPECT_EQ(buffer[10], 0xCC);
}

TEST_F(PluginExports, ResetDeletesTheFilesAndTheFolderFirst) {
  Plant("ZEPHLogger.dat", golden::zephlogger_e2e_mode1_dat);
  Plant("notification.dat", golden::notification_sunday_first_hour0_dat);
  m_host.LoggerApiEnableNotification(TRUE);
  ASSERT_EQ(m_host.OnInit(TRUE), 0);
  EXPECT_FALSE(Exists(m_folder));
  const auto blob = Export();
  ASSERT_EQ(blob.size(), 1397u);
  for (int slot = 0; slot < 336; ++slot) {
    int32_t value = 0;
    std::memcpy(&value, blob.data() + 5 + 4 * slot, 4);
    ASSERT_EQ(value, 1) << "slot " << slot;
  }
  for (int kind = 0; kind < 4; ++kind) {
    int32_t item[3];
    std::memcpy(item, blob.data() + 5 + 1344 + 12 * kind, 12);
    EXPECT_EQ(item[0], 1);
    EXPECT_EQ(item[1], 0);
    EXPECT_EQ(item[2], 0);
  }
}

TEST_F(PluginExports, UninstallKeepsOtherFilesInTheFolder) {
  Plant("ZEPHLogger.dat", golden::zephlogger_e2e_mode1_dat);
  Plant("other.txt", {'x'});
  m_host.Uninstall();
  EXPECT_FALSE(Exists(m_folder + "\\ZEPHLogger.dat"));
  EXPECT_TRUE(Exists(m_folder + "\\other.txt"));
}

struct BadDirectory {
  const char* name;
  int mode;
  const char* text;
};

TEST_F(PluginExports, AnUnusableSettingDirectoryTouchesNoFolder) {
  char cwd[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, cwd);
  const std::string cwdFolder = std::string(cwd) + "\\HalcyraProLogger";
  const std::string rootFolder = std::string(cwd, 2) + "\\HalcyraProLogger";
  const BadDirectory cases[] = {{"empty", kAlogDirectoryNormal, ""},
                                {"failed", kAlogDirectoryFail, ""},
                                {"unterminated", kAlogDirectoryUnterminated, ""},
                                {"relative", kAlogDirectoryNormal, "relative"}};
  Plant("ZEPHLogger.dat", golden::zephlogger_e2e_mode1_dat);
  for (const auto& c : cases) {
    AlogStub_SetDirectoryMode(c.mode);
    AlogStub_SetSettingDirectory(c.text);
    m_host.LoggerApiEnableNotification(TRUE);
    EXPECT_EQ(m_host.OnInit(FALSE), 0) << c.name;
    const auto& blob = golden::blob_default_mode1_bin;
    EXPECT_EQ(m_host.ImportSetting(blob.data(), static_cast<UINT>(blob.size())), 1) << c.name;
    m_host.Uninstall();
    EXPECT_EQ(m_host.OnInit(TRUE), 0) << c.name;
    EXPECT_FALSE(Exists(rootFolder)) << c.name;
    EXPECT_FALSE(Exists(cwdFolder)) << c.name;
    EXPECT_FALSE(Exists(std::string(cwd) + "\\relative")) << c.name;
  }
  EXPECT_GE(AlogStub_DirectoryQueries(), 4);
  EXPECT_EQ(Saved("ZEPHLogger.dat"), golden::zephlogger_e2e_mode1_dat) << "the real folder stays untouched";
}

TEST_F(PluginExports, SettingDirectoryWithTrailingSeparator) {
  AlogStub_SetSettingDirectory((m_dir + "\\").c_str());
  ASSERT_EQ(m_host.OnInit(FALSE), 0);
  const auto& blob = golden::blob_default_mode0_bin;
  ASSERT_EQ(m_host.ImportSetting(blob.data(), static_cast<UINT>(blob.size())), 1);
  EXPECT_EQ(Saved("ZEPHLogger.dat"), golden::zephlogger_default_mode0_dat);
}

TEST_F(PluginExports, SavingCreatesMissingFoldersAndKnowsDoubleByteNames) {
  // "表" is 0x95 0x5C in code page 932: its second byte is no separator, so the data folder
  // still needs one before "HalcyraProLogger".
  const std::string hyou = "\x95\x5C";
  const struct {
    std::string directory;
    std::string dataFolder;
  } cases[] = {
      {m_dir + "\\missing\\deeper", m_dir + "\\missing\\deeper\\HalcyraProLogger"},
      {m_dir + "\\" + hyou, m_dir + "\\" + hyou + "\\HalcyraProLogger"},
  };
  for (const auto& c : cases) {
    AlogStub_SetSettingDirectory(c.directory.c_str());
    const auto& blob = golden::blob_default_mode0_bin;
    ASSERT_EQ(m_host.ImportSetting(blob.data(), static_cast<UINT>(blob.size())), 1);
    EXPECT_EQ(ReadFileBytes(c.dataFolder + "\\ZEPHLogger.dat"), golden::zephlogger_default_mode0_dat) << c.dataFolder;
  }
  EXPECT_FALSE(Exists(m_dir + "\\" + hyou + "HalcyraProLogger"));
}

TEST(PluginBinding, WithoutHalcyraApiNextToItOnInitFails) {
  const std::string dir = UniqueDirectory("halcyra_alone");
  const std::string copy = dir + "\\HalcyraLoggerAlone.dll";
  ASSERT_TRUE(CopyFileA((LockProgram::OwnFolder() + "HalcyraLogger.dll").c_str(), copy.c_str(), FALSE));
  {
    AlogHost::CPluginHost host;
    ASSERT_TRUE(host.Load(copy));
    EXPECT_EQ(host.OnInit(FALSE), -1);
    EXPECT_EQ(host.LoggingStart(), -1);
    EXPECT_EQ(host.LoggingStop(), 0);
    EXPECT_EQ(host.OnExit(), 0);
  }
  RemoveTree(dir);
}

using RecordExports = PluginTestBase;

TEST_F(RecordExports, NullPointersAnswerZeroAndLeaveTheBufferAlone) {
  const int32_t kind = 1;
  const HostRecord record = OwnRecord(&kind);
  const int zero = 0;
  char buffer[16];
  std::memset(buffer, 'z', sizeof buffer);
  using TextFn = int(WINAPI*)(const void*, const int*, char*, UINT);
  for (TextFn fn : {m_host.GetListViewDrawData, m_host.GetCSVDataV3_0_0, m_host.LoggerApiGetListViewDrawDataV4,
                    m_host.LoggerApiGetCSVDataV4}) {
    EXPECT_EQ(fn(nullptr, &zero, buffer, sizeof buffer), 0);
    EXPECT_EQ(fn(&record, nullptr, buffer, sizeof buffer), 0);
    EXPECT_EQ(fn(&record, &zero, nullptr, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'z'));
  }
  m_host.AddExclusion(nullptr, nullptr);
  m_host.LoggerApiAddExclusionV4(nullptr, nullptr);
  HostRecord noData = record;
  noData.data = nullptr;
  m_host.AddExclusion(&noData, nullptr);
  EXPECT_EQ(m_host.GetCSVDataV3_0_0(&noData, &zero, buffer, sizeof buffer), 0);
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '\0'));
}

TEST_F(RecordExports, ListTextsInCodePage932) {
  const std::vector<uint8_t>* texts[] = {&golden::text_7_bin, &golden::text_8_bin, &golden::text_9_bin,
                                         &golden::text_10_bin};
  const int zero = 0;
  for (int32_t kind = 1; kind <= 4; ++kind) {
    const HostRecord record = OwnRecord(&kind);
    char buffer[128];
    const int n = m_host.GetListViewDrawData(&record, &zero, buffer, sizeof buffer);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + (n > 0 ? n : 0)), *texts[kind - 1]) << kind;
    EXPECT_EQ(buffer[n], '\0');
  }
  const int32_t alarm = 4;
  const HostRecord record = OwnRecord(&alarm);
  char shortBuffer[12];
  std::memset(shortBuffer, 'z', sizeof shortBuffer);
  EXPECT_EQ(m_host.GetListViewDrawData(&record, &zero, shortBuffer, 10), static_cast<int>(golden::text_10_bin.size()));
  EXPECT_EQ(std::memcmp(shortBuffer, golden::text_10_bin.data(), 10), 0);
  EXPECT_EQ(shortBuffer[10], 'z');

  const int one = 1;
  char zeroed[8];
  std::memset(zeroed, 'z', sizeof zeroed);
  EXPECT_EQ(m_host.GetListViewDrawData(&record, &one, zeroed, sizeof zeroed), 0);
  EXPECT_EQ(std::string(zeroed, 8), std::string(8, '\0'));

  HostRecord foreign = record;
  foreign.guid[3] ^= 0x40;
  std::memset(zeroed, 'z', sizeof zeroed);
  EXPECT_EQ(m_host.GetListViewDrawData(&foreign, &one, zeroed, sizeof zeroed), 0);
  EXPECT_EQ(std::string(zeroed, 8), std::string(8, 'z'));
}

TEST_F(RecordExports, CsvRowsInCodePage932) {
  const std::vector<uint8_t>* rows[] = {&golden::csv_kind1_bin, &golden::csv_kind2_bin, &golden::csv_kind3_bin,
                                        &golden::csv_kind4_bin};
  const int zero = 0;
  for (int32_t kind = 1; kind <= 5; ++kind) {
    const HostRecord v4 = OwnRecord(&kind, 7);
    char buffer[128];
    const int n = m_host.LoggerApiGetCSVDataV4(&v4, &zero, buffer, sizeof buffer);
    const std::vector<uint8_t> expected = kind <= 4 ? *rows[kind - 1] : std::vector<uint8_t>(9, ',');
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + (n > 0 ? n : 0)), expected) << kind;
  }
}

// Answers the next message box of the test's thread and keeps its texts.
class MessageBoxAnswerer {
 public:
  MessageBoxAnswerer(int answer) : m_thread(GetCurrentThreadId()), m_answer(answer) {
    m_worker = std::thread([this] { Run(); });
  }
  ~MessageBoxAnswerer() {
    m_stop = true;
    m_worker.join();
  }
  std::string text;
  std::string caption;
  std::atomic<bool> answered{false};

 private:
  void Run() {
    for (int i = 0; i < 200 && !m_stop && !answered; ++i) {
      Sleep(50);
      EnumThreadWindows(m_thread, &MessageBoxAnswerer::Visit, reinterpret_cast<LPARAM>(this));
    }
  }
  static BOOL CALLBACK Visit(HWND hwnd, LPARAM self) {
    auto* me = reinterpret_cast<MessageBoxAnswerer*>(self);
    char cls[16] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    if (std::strcmp(cls, "#32770") != 0 || !IsWindowVisible(hwnd)) return TRUE;
    char buffer[512] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    me->caption = buffer;
    EnumChildWindows(hwnd, &MessageBoxAnswerer::VisitChild, self);
    me->answered = true;
    PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(me->m_answer, BN_CLICKED), 0);
    return FALSE;
  }
  static BOOL CALLBACK VisitChild(HWND hwnd, LPARAM self) {
    auto* me = reinterpret_cast<MessageBoxAnswerer*>(self);
    char cls[16] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    char buffer[512] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    if (_stricmp(cls, "Static") == 0 && std::strlen(buffer) > me->text.size()) me->text = buffer;
    return TRUE;
  }

  DWORD m_thread;
  int m_answer;
  std::atomic<bool> m_stop{false};
  std::thread m_worker;
};

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST_F(RecordExports, ExclusionAsksSavesOnYesAndRefusesTwice) {
  ASSERT_EQ(m_host.OnInit(FALSE), 0);
  const int32_t unlock = 2;
  const HostRecord v4 = OwnRecord(&unlock, 7);
  {
    MessageBoxAnswerer answerer(IDNO);
    m_host.LoggerApiAddExclusionV4(&v4, nullptr);
    ASSERT_TRUE(answerer.answered);
    EXPECT_EQ(Bytes(answerer.text), golden::exclusion_question_unlock_bin);
    EXPECT_EQ(Bytes(answerer.caption), golden::text_caption_bin);
  }
  EXPECT_FALSE(Exists(m_folder)) << "No changes nothing";
  {
    MessageBoxAnswerer answerer(IDYES);
    m_host.AddExclusion(&v4, nullptr);
    ASSERT_TRUE(answerer.answered);
  }
  EXPECT_EQ(Saved("ZEPHLogger.dat"), golden::zephlogger_unlock_excluded_mode0_dat);
  DeleteFileA((m_folder + "\\ZEPHLogger.dat").c_str());
  {
    MessageBoxAnswerer answerer(IDOK);
    m_host.AddExclusion(&v4, nullptr);
    ASSERT_TRUE(answerer.answered);
    EXPECT_EQ(Bytes(answerer.text), golden::already_excluded_unlock_bin);
  }
  EXPECT_FALSE(Exists(m_folder + "\\ZEPHLogger.dat")) << "an excluded kind saves nothing";
  // The exclusion reaches logging at once: unlock events make no record any more.
  ASSERT_EQ(m_host.LoggingStart(), 0);
  ASSERT_EQ(LockProgram::Run("--send 2,1", {}), 1);
  ASSERT_EQ(AlogStub_RecordCount(), 1);
  AlogStubRecord record;
  AlogStub_GetRecord(0, &record);
  EXPECT_EQ(record.data[0], 1);
}

}  // namespace
