// The option pages through the plug-in's exports, driven as the ALog host drives them: the
// plug-in loaded by the host stand-in, its settings in a setting directory of the test's own.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "loggerplugin/optionpages/option_page_ids.h"
#include "loggerplugin/optionpages/tests/page_golden_data.h"
#include "loggerplugin/optionpages/week_table_model.h"
#include "testing/aloghost/plugin_host.h"
#include "testing/alogstub/alog_stub.h"
#include "testing/display/display_test_support.h"

namespace {

using namespace DisplayTest;

std::string OwnFolder() {
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder = path;
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path) {
  HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<uint8_t> bytes(::GetFileSize(file, nullptr));
  DWORD read = 0;
  if (!bytes.empty()) ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  ::CloseHandle(file);
  return bytes;
}

HWND HostWindow() {
  static HWND window = nullptr;
  if (::IsWindow(window)) return window;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "LoggerOptionPagesHostTestWindow";
  ::RegisterClassA(&wc);
  window = ::CreateWindowExA(0, wc.lpszClassName, "option pages host test", WS_POPUP | WS_VISIBLE, 0, 0, 520, 480,
                             nullptr, nullptr, wc.hInstance, nullptr);
  return window;
}

POINT CellCentre(int day, int halfHour) {
  const auto r = QuorvelLogger::WeekTable::CellRect(day, halfHour);
  return {QuorvelLogger::WeekTable::kFrameWidth + (r.left + r.right) / 2,
          QuorvelLogger::WeekTable::kFrameWidth + (r.top + r.bottom) / 2};
}
LPARAM At(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

void SetRowState(HWND list, int row, UINT state, UINT mask) {
  LVITEMW item = {};
  item.state = state;
  item.stateMask = mask;
  ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

class HostDrivenPages : public ::testing::Test {
 protected:
  static void Changed() { ++changes; }
  static inline int changes = 0;

  void SetUp() override {
    changes = 0;
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    dir_ = std::string(temp) + "halcyra_pages_" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(dir_.c_str(), nullptr);
    folder_ = dir_ + "\\HalcyraProLogger";
    AlogStub_Reset();
    AlogStub_SetDirectoryMode(kAlogDirectoryNormal);
    AlogStub_SetSettingDirectory(dir_.c_str());
    ASSERT_TRUE(host_.Load(OwnFolder() + "HalcyraLogger.dll"));
    parent_ = HostWindow();
    ASSERT_NE(parent_, nullptr);
  }
  void TearDown() override {
    if (host_.IsLoaded()) {
      host_.OnDestroyOptionPage(0);
      host_.OnExit();
    }
    host_.Unload();
    AlogStub_SetDirectoryMode(kAlogDirectoryNormal);
    for (const char* name : {"ZEPHLogger.dat", "notification.dat"}) ::DeleteFileA((folder_ + "\\" + name).c_str());
    ::RemoveDirectoryA(folder_.c_str());
    ::RemoveDirectoryA(dir_.c_str());
  }

  // The host's order: information, notification mode, OnInit, then the page.
  HWND Open(BOOL mode) {
    uint8_t info[32];
    host_.GetDllInfomation(info);
    if (mode != 0) host_.LoggerApiEnableNotification(mode);
    EXPECT_EQ(host_.OnInit(FALSE), 0);
    return host_.LoggerApiCreateOptionPageV4(parent_, 0, &HostDrivenPages::Changed);
  }
  std::optional<std::vector<uint8_t>> Saved(const char* name) { return ReadBytes(folder_ + "\\" + name); }

  // The clicks every notification-page test makes: "設定変更" unchecked, "ロック" set to
  // notify with a screenshot, Sunday 00:00 to 00:59 dragged over.
  void EditNotificationPage(HWND page) {
    const HWND list = ::GetDlgItem(page, IDC_LOG_KIND_LIST);
    SetRowState(list, 2, INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK);
    EXPECT_EQ(changes, 1);
    SetRowState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    CDialogWatcher property(Wide(u"通知プロパティ"), [](HWND dialog) {
      Click(dialog, IDC_NOTIFY);
      Click(dialog, IDC_ATTACH_SCREENSHOT);
      Click(dialog, IDOK);
    });
    Click(page, IDC_NOTIFICATION_PROPERTY);
    EXPECT_TRUE(property.Join());
    EXPECT_EQ(changes, 2);
    CDialogWatcher schedule(Wide(u"通知スケジュール"), [](HWND dialog) {
      const HWND table = ::GetDlgItem(dialog, IDC_WEEK_TIME_TABLE);
      ::SendMessageW(table, WM_LBUTTONDOWN, MK_LBUTTON, At(CellCentre(0, 0)));
      ::SendMessageW(table, WM_MOUSEMOVE, MK_LBUTTON, At(CellCentre(0, 1)));
      ::SendMessageW(table, WM_LBUTTONUP, 0, At(CellCentre(0, 1)));
      Click(dialog, IDOK);
    });
    Click(page, IDC_NOTIFICATION_SCHEDULE);
    EXPECT_TRUE(schedule.Join());
    EXPECT_EQ(changes, 3);
  }

  std::string dir_;
  std::string folder_;
  HWND parent_ = nullptr;
  AlogHost::CPluginHost host_;
};

TEST_F(HostDrivenPages, WithoutAPageTheExportsAnswerNoChangeAndDone) {
  EXPECT_EQ(host_.OnInit(FALSE), 0);
  EXPECT_EQ(host_.LoggerApiIsChangeOptionPage(0), 0);
  EXPECT_EQ(host_.OnApplayOptionPage(0), 1);
  EXPECT_FALSE(Saved("ZEPHLogger.dat").has_value()) << "nothing to apply, nothing saved";
  EXPECT_EQ(host_.LoggerApiCreateOptionPageV4(parent_, 1, &HostDrivenPages::Changed), nullptr);
  EXPECT_EQ(host_.LoggerApiIsChangeOptionPage(1), 0);
  host_.OnDestroyOptionPage(0);
}

TEST_F(HostDrivenPages, ModeZeroGetsTheLogPageOnceAndSavesOnlyTheLogSection) {
  const HWND page = Open(0);
  ASSERT_NE(page, nullptr);
  EXPECT_NE(::GetDlgItem(page, IDC_LOG_ALARM), nullptr);
  EXPECT_EQ(::GetDlgItem(page, IDC_LOG_KIND_LIST), nullptr);
  EXPECT_EQ(host_.OnCreateOptionPage(parent_, 0), page);
  EXPECT_EQ(host_.LoggerApiCreateOptionPageV4(parent_, 0, nullptr), page);
  EXPECT_EQ(host_.LoggerApiCreateOptionPageV4(parent_, 1, nullptr), nullptr);
  EXPECT_EQ(host_.LoggerApiIsChangeOptionPage(0), 0);
  EXPECT_EQ(changes, 0);

  Click(page, IDC_LOG_ALARM);
  EXPECT_EQ(changes, 1) << "the first page's callback is kept";
  EXPECT_EQ(host_.LoggerApiIsChangeOptionPage(0), 1);
  EXPECT_EQ(host_.LoggerApiIsChangeOptionPage(1), 0);
  EXPECT_EQ(host_.OnApplayOptionPage(0), 1);
  EXPECT_EQ(Saved("ZEPHLogger.dat"), golden::page_mode0_alarm_off_dat);
  EXPECT_FALSE(Saved("notification.dat").has_value());
  EXPECT_EQ(host_.LoggerApiIsChangeOptionPage(0), 0);

  host_.OnDestroyOptionPage(0);
  EXPECT_FALSE(::IsWindow(page));
  EXPECT_EQ(host_.LoggerApiIsChangeOptionPage(0), 0);
  const HWND again = host_.OnCreateOptionPage(parent_, 0);
  EXPECT_NE(again, nullptr);
  EXPECT_TRUE(::IsDlgButtonChecked(again, IDC_LOG_LOCK));
  EXPECT_FALSE(::IsDlgButtonChecked(again, IDC_LOG_ALARM)) << "a new page shows the applied settings";
}

TEST_F(HostDrivenPages, ModeOneSavesLogsNotificationsAndTheSchedule) {
  const HWND page = Open(1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(host_.OnCreateOptionPage(parent_, 0), page);
  EXPECT_EQ(changes, 0) << "filling the list is no change";
  EXPECT_EQ(host_.LoggerApiIsChangeOptionPage(0), 0);
  EditNotificationPage(page);
  EXPECT_EQ(host_.LoggerApiIsChangeOptionPage(0), 1);
  EXPECT_EQ(host_.OnApplayOptionPage(0), 1);
  EXPECT_EQ(Saved("ZEPHLogger.dat"), golden::page_mode1_logger_dat);
  EXPECT_EQ(Saved("notification.dat"), golden::page_mode1_notification_dat);
  EXPECT_EQ(host_.LoggerApiIsChangeOptionPage(0), 0);
}

TEST_F(HostDrivenPages, ModeTwoGetsTheNotificationPageButSavesOnlyTheLogValues) {
  const HWND page = Open(2);
  ASSERT_NE(page, nullptr);
  EXPECT_NE(::GetDlgItem(page, IDC_LOG_KIND_LIST), nullptr);
  EditNotificationPage(page);
  EXPECT_EQ(host_.LoggerApiIsChangeOptionPage(0), 1);
  EXPECT_EQ(host_.OnApplayOptionPage(0), 1);
  EXPECT_EQ(Saved("ZEPHLogger.dat"), golden::page_mode2_logger_dat);
  EXPECT_FALSE(Saved("notification.dat").has_value());
  EXPECT_EQ(host_.LoggerApiIsChangeOptionPage(0), 0) << "the settings in memory took everything";
}

TEST_F(HostDrivenPages, AFailedSaveShowsTheMessageAndAnswersZero) {
  const HWND page = Open(1);
  ASSERT_NE(page, nullptr);
  SetRowState(::GetDlgItem(page, IDC_LOG_KIND_LIST), 0, INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK);
  EXPECT_EQ(changes, 1);
  AlogStub_SetDirectoryMode(kAlogDirectoryFail);
  std::wstring message;
  HWND owner = nullptr;
  CDialogWatcher box(Wide(u"Tavi ミルダン5 Pro"), [&](HWND window) {
    owner = ::GetWindow(window, GW_OWNER);
    for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
      const std::wstring text = WindowTextOf(child);
      if (text.find(Wide(u"設定")) != std::wstring::npos) message = text;
    }
    Click(window, IDOK);
  });
  EXPECT_EQ(host_.OnApplayOptionPage(0), 0);
  ASSERT_TRUE(box.Join());
  EXPECT_EQ(message, Wide(u"設定の保存に失敗しました"));
  EXPECT_EQ(owner, parent_);
  EXPECT_FALSE(Saved("ZEPHLogger.dat").has_value());
  EXPECT_EQ(host_.LoggerApiIsChangeOptionPage(0), 0) << "the applied values stay in memory";
}

}  // namespace
