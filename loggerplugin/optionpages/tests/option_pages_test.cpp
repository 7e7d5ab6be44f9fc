// The option pages, their dialogs and the grid in a window of the test, without the plug-in:
// the page set over settings of the test's own and a save that the test decides.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/module.h"
#include "loggerplugin/optionpages/notification_option_page.h"
#include "loggerplugin/optionpages/option_page_ids.h"
#include "loggerplugin/optionpages/option_page_set.h"
#include "loggerplugin/optionpages/week_time_table_ctrl.h"
#include "testing/display/display_test_support.h"

namespace {

using namespace QuorvelLogger;
using namespace DisplayTest;
using WeekTable::SlotOf;

const std::wstring kPropertyCaption = Wide(u"通知プロパティ");
const std::wstring kScheduleCaption = Wide(u"通知スケジュール");
const std::wstring kMessageCaption = Wide(u"Tavi ミルダン5 Pro");
const std::wstring kMark = Wide(u"○");

std::string Cp932(const wchar_t* text) {
  char buffer[512] = {};
  ::WideCharToMultiByte(932, 0, text, -1, buffer, sizeof buffer, nullptr, nullptr);
  return buffer;
}

HWND MakeParent() {
  static const char* const kClass = "LoggerOptionPagesTestParent";
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClass;
  ::RegisterClassA(&wc);
  return ::CreateWindowExA(0, kClass, "option pages test", WS_POPUP | WS_VISIBLE, 200, 150, 520, 480, nullptr,
                           nullptr, wc.hInstance, nullptr);
}

std::wstring RowText(HWND list, int row, int column) {
  wchar_t text[128] = {};
  LVITEMW item = {};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 128;
  ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

bool RowChecked(HWND list, int row) {
  const auto state = static_cast<UINT>(::SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK));
  return (state >> 12) == 2;
}

void SetRowState(HWND list, int row, UINT state, UINT mask) {
  LVITEMW item = {};
  item.state = state;
  item.stateMask = mask;
  ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}
void SetRowChecked(HWND list, int row, bool checked) {
  SetRowState(list, row, INDEXTOSTATEIMAGEMASK(checked ? 2 : 1), LVIS_STATEIMAGEMASK);
}
void SelectRow(HWND list, int row) { SetRowState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); }

// A double click as the list reports it: the row comes with the notification.
void DoubleClickNotice(HWND page, int row, POINT cursor) {
  NMITEMACTIVATE notice = {};
  notice.hdr.hwndFrom = ::GetDlgItem(page, IDC_LOG_KIND_LIST);
  notice.hdr.idFrom = IDC_LOG_KIND_LIST;
  notice.hdr.code = NM_DBLCLK;
  notice.iItem = row;
  notice.ptAction = cursor;
  ::SendMessageW(page, WM_NOTIFY, IDC_LOG_KIND_LIST, reinterpret_cast<LPARAM>(&notice));
}

// One host window for all tests: Wine takes about two seconds to destroy a top-level window.
HWND SharedParent() {
  static HWND parent = nullptr;
  if (!::IsWindow(parent)) parent = MakeParent();
  return parent;
}

class OptionPagesTest : public ::testing::Test {
 protected:
  static void Changed() { ++changes; }
  static inline int changes = 0;

  void SetUp() override {
    changes = 0;
    parent = SharedParent();
    ASSERT_NE(parent, nullptr);
  }
  void TearDown() override { pages.Destroy(); }

  HWND CreatePage(uint8_t mode) {
    settings.mode = mode;
    return pages.Create(parent, 0, &OptionPagesTest::Changed);
  }
  CNotificationOptionPage& NotificationPage() { return *dynamic_cast<CNotificationOptionPage*>(pages.Current()); }

  CPluginSettings settings;
  bool saveSucceeds = true;
  int saves = 0;
  COptionPageSet pages{settings,
                       [this](std::string* error) {
                         ++saves;
                         if (!saveSucceeds && error) *error = Cp932(L"設定の保存に失敗しました");
                         return saveSucceeds;
                       },
                       Framework::CurrentModule()};
  HWND parent = nullptr;
};

TEST_F(OptionPagesTest, ThePageOfTheModeIsCreatedOnceWithItsFirstCallback) {
  struct Case {
    uint8_t mode;
    bool notificationPage;
  } cases[] = {{0, false}, {1, true}, {2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    const HWND first = CreatePage(c.mode);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(::GetParent(first), parent);
    EXPECT_TRUE(::IsWindowVisible(first));
    EXPECT_EQ(pages.Create(parent, 0, nullptr), first);
    EXPECT_EQ(::GetDlgItem(first, IDC_LOG_KIND_LIST) != nullptr, c.notificationPage);
    EXPECT_EQ(::GetDlgItem(first, IDC_LOG_LOCK) != nullptr, !c.notificationPage);
    EXPECT_EQ(pages.Create(parent, 1, &OptionPagesTest::Changed), nullptr);
    EXPECT_FALSE(pages.IsChanged(1));
    EXPECT_EQ(changes, 0) << "creating a page is no change";
    EXPECT_FALSE(pages.IsChanged(0));
    pages.Destroy();
    EXPECT_FALSE(::IsWindow(first));
  }
}

TEST_F(OptionPagesTest, WithoutAPageNothingDiffersAndApplySavesNothing) {
  EXPECT_FALSE(pages.IsChanged(0));
  EXPECT_TRUE(pages.Apply());
  EXPECT_EQ(saves, 0);
}

TEST_F(OptionPagesTest, APageGoneWithItsHostWindowIsForgotten) {
  const HWND page = CreatePage(1);
  ASSERT_NE(page, nullptr);
  ::DestroyWindow(parent);
  EXPECT_EQ(pages.Current(), nullptr);
  EXPECT_FALSE(pages.IsChanged(0));
  parent = SharedParent();
  EXPECT_NE(CreatePage(1), nullptr);
}

TEST_F(OptionPagesTest, LogPageShowsStoredValuesAndWritesOnlyWhatWasClicked) {
  settings.log.Item(1).log = 2;
  settings.log.Item(2).log = 1;
  settings.log.Item(3).log = 0;
  settings.log.Item(4).log = 1;
  const HWND page = CreatePage(0);
  ASSERT_NE(page, nullptr);
  SaveScreenshot(page, "page_3000_log");
  EXPECT_EQ(ItemText(page, IDC_LOG_LOCK), Wide(u"ロック"));
  EXPECT_EQ(ItemText(page, IDC_LOG_UNLOCK), Wide(u"ロック解除"));
  EXPECT_EQ(ItemText(page, IDC_LOG_CHANGE_SETTING), Wide(u"設定変更"));
  EXPECT_EQ(ItemText(page, IDC_LOG_ALARM), Wide(u"警報発生"));
  EXPECT_TRUE(IsChecked(page, IDC_LOG_LOCK)) << "a stored 2 shows checked";
  EXPECT_TRUE(IsChecked(page, IDC_LOG_UNLOCK));
  EXPECT_FALSE(IsChecked(page, IDC_LOG_CHANGE_SETTING));
  EXPECT_FALSE(pages.IsChanged(0)) << "a stored 2 under a checked box is no change";
  EXPECT_TRUE(pages.Apply());
  EXPECT_EQ(saves, 0);

  Click(page, IDC_LOG_CHANGE_SETTING);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(pages.IsChanged(0));
  Click(page, IDC_LOG_CHANGE_SETTING);
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(pages.IsChanged(0)) << "clicked back";
  Click(page, IDC_LOG_ALARM);
  EXPECT_TRUE(pages.IsChanged(0));
  EXPECT_TRUE(pages.Apply());
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(settings.log.Item(1).log, 2) << "an untouched box keeps its stored value";
  EXPECT_EQ(settings.log.Item(3).log, 0);
  EXPECT_EQ(settings.log.Item(4).log, 0);
  EXPECT_FALSE(pages.IsChanged(0));
}

TEST_F(OptionPagesTest, ListShowsKindsMarksAndChecksWithoutCallingBack) {
  settings.log.Item(1) = {1, 1, 0};
  settings.log.Item(2) = {1, 1, 1};
  settings.log.Item(3) = {0, 1, 1};
  settings.log.Item(4) = {2, 1, 1};
  const HWND page = CreatePage(1);
  ASSERT_NE(page, nullptr);
  SaveScreenshot(page, "page_3001_notification");
  const HWND list = ::GetDlgItem(page, IDC_LOG_KIND_LIST);
  ASSERT_EQ(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 4);
  const wchar_t* names[] = {L"ロック", L"ロック解除", L"設定変更", L"警報発生"};
  struct Row {
    bool checked;
    const wchar_t* notify;
    const wchar_t* attach;
  } rows[] = {{true, L"○", L""}, {true, L"○", L"○"}, {false, L"", L""}, {true, L"", L""}};
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(RowText(list, row, 0), names[row]);
    EXPECT_EQ(RowChecked(list, row), rows[row].checked);
    EXPECT_EQ(RowText(list, row, 1), rows[row].notify);
    EXPECT_EQ(RowText(list, row, 2), rows[row].attach);
  }
  const HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
  const wchar_t* titles[] = {L"種類", L"通知", L"添付"};
  for (int column = 0; column < 3; ++column) {
    wchar_t text[32] = {};
    HDITEMW item = {};
    item.mask = HDI_TEXT | HDI_FORMAT;
    item.pszText = text;
    item.cchTextMax = 32;
    ::SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, titles[column]);
    EXPECT_EQ(item.fmt & HDF_JUSTIFYMASK, column == 0 ? HDF_LEFT : HDF_CENTER);
  }
  EXPECT_EQ(::SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 290);
  EXPECT_EQ(::SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 40);
  const auto extended = static_cast<DWORD>(::SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
  EXPECT_EQ(extended & (LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT), DWORD(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT));
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, IDC_NOTIFICATION_PROPERTY))) << "no row selected";
  EXPECT_FALSE(pages.IsChanged(0)) << "the fill rewrote no value (kind 4 stays 2)";
  EXPECT_EQ(NotificationPage().List().Values().Item(4).log, 2);
}

TEST_F(OptionPagesTest, ClearingARowsCheckClearsItsMarksAndDisablesTheProperties) {
  settings.log.Item(1) = {1, 1, 1};
  const HWND page = CreatePage(1);
  ASSERT_NE(page, nullptr);
  const HWND list = ::GetDlgItem(page, IDC_LOG_KIND_LIST);
  const HWND properties = ::GetDlgItem(page, IDC_NOTIFICATION_PROPERTY);
  SelectRow(list, 0);
  EXPECT_TRUE(::IsWindowEnabled(properties));
  EXPECT_EQ(changes, 0) << "selecting is no change";
  SetRowChecked(list, 0, false);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(NotificationPage().List().Values().Item(1), (CLogItem{0, 1, 1}));
  EXPECT_EQ(RowText(list, 0, 1), L"");
  EXPECT_EQ(RowText(list, 0, 2), L"");
  EXPECT_FALSE(::IsWindowEnabled(properties));
  EXPECT_TRUE(pages.IsChanged(0));
  SetRowChecked(list, 0, true);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(RowText(list, 0, 2), kMark);
  EXPECT_TRUE(::IsWindowEnabled(properties));
  EXPECT_FALSE(pages.IsChanged(0));
}

TEST_F(OptionPagesTest, PropertyDialogEditsTheSelectedRowOnlyOnOk) {
  settings.log.Item(2) = {1, 0, 0};
  const HWND page = CreatePage(1);
  ASSERT_NE(page, nullptr);
  const HWND list = ::GetDlgItem(page, IDC_LOG_KIND_LIST);
  SelectRow(list, 1);
  for (const int button : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(button);
    bool attachEnabledBefore = true, attachEnabledAfter = false;
    std::wstring name;
    CDialogWatcher watcher(kPropertyCaption, [&](HWND dialog) {
      name = ItemText(dialog, IDC_KIND_NAME);
      attachEnabledBefore = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_ATTACH_SCREENSHOT)) != FALSE;
      Click(dialog, IDC_NOTIFY);
      attachEnabledAfter = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_ATTACH_SCREENSHOT)) != FALSE;
      Click(dialog, IDC_ATTACH_SCREENSHOT);
      if (button == IDOK) SaveScreenshot(dialog, "dialog_3003_property");
      Click(dialog, button);
    });
    Click(page, IDC_NOTIFICATION_PROPERTY);
    ASSERT_TRUE(watcher.Join());
    EXPECT_EQ(name, Wide(u"ロック解除"));
    EXPECT_FALSE(attachEnabledBefore);
    EXPECT_TRUE(attachEnabledAfter);
  }
  EXPECT_EQ(changes, 1) << "only OK is a change";
  EXPECT_EQ(NotificationPage().List().Values().Item(2), (CLogItem{1, 1, 1}));
  EXPECT_EQ(RowText(list, 1, 1), kMark);
  EXPECT_EQ(RowText(list, 1, 2), kMark);
  EXPECT_TRUE(pages.IsChanged(0));
  EXPECT_TRUE(pages.Apply());
  EXPECT_EQ(settings.log.Item(2), (CLogItem{1, 1, 1}));
}

TEST_F(OptionPagesTest, ClearingNotifyKeepsTheAttachBoxAsShown) {
  settings.log.Item(1) = {1, 1, 1};
  const HWND page = CreatePage(1);
  SelectRow(::GetDlgItem(page, IDC_LOG_KIND_LIST), 0);
  CDialogWatcher watcher(kPropertyCaption, [&](HWND dialog) {
    Click(dialog, IDC_NOTIFY);
    Click(dialog, IDOK);
  });
  Click(page, IDC_NOTIFICATION_PROPERTY);
  ASSERT_TRUE(watcher.Join());
  EXPECT_EQ(NotificationPage().List().Values().Item(1), (CLogItem{1, 0, 1}));
}

TEST_F(OptionPagesTest, DoubleClickOpensTheRowOfTheNoticeAndNothingForAnUnloggedKind) {
  settings.log.Item(2).log = 0;
  const HWND page = CreatePage(1);
  ASSERT_NE(page, nullptr);
  {
    CDialogWatcher none(kPropertyCaption, [](HWND dialog) { Click(dialog, IDCANCEL); }, 500);
    DoubleClickNotice(page, 1, {5, 5});
    EXPECT_FALSE(none.Join()) << "row 1 is not logged";
  }
  std::wstring name;
  CDialogWatcher watcher(kPropertyCaption, [&](HWND dialog) {
    name = ItemText(dialog, IDC_KIND_NAME);
    Click(dialog, IDCANCEL);
  });
  // The cursor point lies on row 0; the notice names row 2.
  DoubleClickNotice(page, 2, {5, 5});
  ASSERT_TRUE(watcher.Join());
  EXPECT_EQ(name, Wide(u"設定変更"));
  EXPECT_EQ(changes, 0);
}

POINT CellCentre(int day, int halfHour) {
  const WeekTable::Rect r = WeekTable::CellRect(day, halfHour);
  return {WeekTable::kFrameWidth + (r.left + r.right) / 2, WeekTable::kFrameWidth + (r.top + r.bottom) / 2};
}
LPARAM At(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

void DragOn(HWND table, POINT from, POINT to) {
  ::SendMessageW(table, WM_LBUTTONDOWN, MK_LBUTTON, At(from));
  ::SendMessageW(table, WM_MOUSEMOVE, MK_LBUTTON, At(to));
  ::SendMessageW(table, WM_LBUTTONUP, 0, At(to));
}

TEST_F(OptionPagesTest, ScheduleDialogChangesThePageCopyOnlyOnOk) {
  settings.notification.schedule.Slot(2) = 1;
  const HWND page = CreatePage(1);
  ASSERT_NE(page, nullptr);
  const CWeekSchedule before = NotificationPage().Schedule();
  for (const int button : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(button);
    std::wstring text;
    CDialogWatcher watcher(kScheduleCaption, [&](HWND dialog) {
      const HWND table = ::GetDlgItem(dialog, IDC_WEEK_TIME_TABLE);
      char className[64] = {};
      ::GetClassNameA(table, className, sizeof className);
      text = std::wstring(className, className + std::strlen(className));
      DragOn(table, CellCentre(0, 0), CellCentre(1, 3));
      if (button == IDOK) SaveScreenshot(dialog, "dialog_3002_schedule");
      Click(dialog, button);
    });
    Click(page, IDC_NOTIFICATION_SCHEDULE);
    ASSERT_TRUE(watcher.Join());
    EXPECT_EQ(text, L"_Custom_WeekTimeTableCtrl");
    if (button == IDCANCEL) {
      EXPECT_EQ(NotificationPage().Schedule(), before);
      EXPECT_EQ(changes, 0);
      EXPECT_FALSE(pages.IsChanged(0));
    }
  }
  EXPECT_EQ(changes, 1);
  CWeekSchedule expected;
  for (int slot : {0, 1, 2, 3, 48, 49, 50, 51}) expected.Slot(slot) = 1;
  EXPECT_EQ(NotificationPage().Schedule(), expected);
  EXPECT_TRUE(pages.IsChanged(0));
  EXPECT_TRUE(pages.Apply());
  EXPECT_EQ(settings.notification.schedule, expected);
  EXPECT_EQ(saves, 1);
}

TEST_F(OptionPagesTest, AFailedSaveShowsTheErrorOverThePageAndKeepsTheAppliedValues) {
  saveSucceeds = false;
  const HWND page = CreatePage(0);
  ASSERT_NE(page, nullptr);
  Click(page, IDC_LOG_LOCK);
  std::wstring message;
  HWND owner = nullptr;
  bool errorIcon = false;
  CDialogWatcher watcher(kMessageCaption, [&](HWND box) {
    owner = ::GetWindow(box, GW_OWNER);
    for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
      const std::wstring text = WindowTextOf(child);
      if (text.find(L"設定の保存に失敗しました") != std::wstring::npos) message = text;
      const auto icon = reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0));
      if (icon != nullptr && icon == ::LoadIconW(nullptr, MAKEINTRESOURCEW(32513))) errorIcon = true;
    }
    Click(box, IDOK);
  });
  EXPECT_FALSE(pages.Apply());
  ASSERT_TRUE(watcher.Join());
  EXPECT_EQ(message, L"設定の保存に失敗しました");
  EXPECT_EQ(owner, parent);
  EXPECT_TRUE(errorIcon);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(settings.log.Item(1).log, 0);
}

// The grid on its own, in a window of the test.
class WeekTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent = SharedParent();
    const HWND window = ::CreateWindowExA(0, CNotificationWeekTimeTableCtrl::kClassName, "", WS_CHILD | WS_VISIBLE, 10, 10,
                                          470, 240, parent, reinterpret_cast<HMENU>(IDC_WEEK_TIME_TABLE),
                                          Framework::CurrentModule(), nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(table.SubclassWindow(window));
    hwnd = window;
  }
  void TearDown() override { ::DestroyWindow(hwnd); }

  void Load(const CWeekSchedule& schedule) {
    ::SendMessageW(hwnd, CNotificationWeekTimeTableCtrl::kLoadMessage, reinterpret_cast<WPARAM>(&schedule), 0);
  }
  CWeekSchedule Stored() {
    CWeekSchedule schedule;
    schedule.SetAll(-7);
    ::SendMessageW(hwnd, CNotificationWeekTimeTableCtrl::kStoreMessage, reinterpret_cast<WPARAM>(&schedule), 0);
    return schedule;
  }
  // The colour of a cell as the grid prints it.
  // Sampled near the cell's top-left corner, clear of a drag's focus rectangle, whose edges
  // run through the cell centres the tests drag between.
  static uint32_t CellColour(const CPicture& picture, int day, int halfHour) {
    const WeekTable::Rect r = WeekTable::CellRect(day, halfHour);
    return picture.At(WeekTable::kFrameWidth + r.left + 1, WeekTable::kFrameWidth + r.top + 3);
  }

  CNotificationWeekTimeTableCtrl table;
  HWND parent = nullptr;
  HWND hwnd = nullptr;
};

const uint32_t kRed = Rgb(228, 0, 0);
const uint32_t kGrey = Rgb(192, 192, 192);

TEST_F(WeekTableTest, ClassIsRegisteredAsTheDialogExpectsIt) {
  WNDCLASSA wc = {};
  ASSERT_TRUE(::GetClassInfoA(Framework::CurrentModule(), CNotificationWeekTimeTableCtrl::kClassName, &wc));
  EXPECT_EQ(wc.style, UINT(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS));
  EXPECT_EQ(wc.hbrBackground, ::GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(wc.hIcon, nullptr);
  CNotificationWeekTimeTableCtrl second;  // a second grid registers nothing twice
  EXPECT_TRUE(::GetClassInfoA(Framework::CurrentModule(), CNotificationWeekTimeTableCtrl::kClassName, &wc));
}

TEST_F(WeekTableTest, PrintShowsCellsRedOnlyForOne) {
  CWeekSchedule schedule;
  schedule.Slot(48) = 1;
  schedule.Slot(335) = 1;
  schedule.Slot(1) = 2;
  Load(schedule);
  const CPicture picture = PrintClient(hwnd);
  ASSERT_GT(picture.width, 0);
  EXPECT_EQ(CellColour(picture, 1, 0), kRed);
  EXPECT_EQ(CellColour(picture, 6, 47), kRed);
  EXPECT_EQ(CellColour(picture, 0, 1), kGrey) << "2 is drawn as not notifying";
  EXPECT_EQ(CellColour(picture, 0, 0), kGrey);
  // Monday 00:00 starts at (31, 45) of the inner area, which starts 2 pixels in.
  EXPECT_EQ(picture.At(2 + 31, 2 + 45), kRed);
  EXPECT_EQ(picture.At(2 + 30, 2 + 45), Rgb(0, 0, 0)) << "the grid line left of the cell";
  EXPECT_EQ(picture.At(2 + 39, 2 + 45), Rgb(255, 255, 255)) << "the gap after the cell";
  EXPECT_EQ(picture.At(2 + 454, 2 + 170), kRed);
  EXPECT_EQ(picture.At(2 + 461, 2 + 189), kRed);
  EXPECT_EQ(picture.At(2 + 462, 2 + 189), Rgb(0, 0, 0)) << "the last grid line";
  EXPECT_EQ(picture.At(0, 0), Rgb(GetRValue(::GetSysColor(COLOR_BTNSHADOW)), GetGValue(::GetSysColor(COLOR_BTNSHADOW)),
                                  GetBValue(::GetSysColor(COLOR_BTNSHADOW))));
  EXPECT_EQ(Stored(), schedule) << "values other than 0 and 1 survive";
}

TEST_F(WeekTableTest, ClicksAndDragsSetTheTouchedCells) {
  CWeekSchedule schedule;
  schedule.Slot(SlotOf(2, 10)) = 1;
  schedule.Slot(SlotOf(3, 12)) = 1;
  Load(schedule);
  // Click on red: exactly that cell turns grey.
  DragOn(hwnd, CellCentre(2, 10), CellCentre(2, 10));
  // Press on grey and drag across a red one: all touched turn red.
  DragOn(hwnd, CellCentre(3, 11), CellCentre(4, 13));
  // A click in the gap right of a cell sets that cell.
  const POINT gap = {WeekTable::kFrameWidth + 39 + 9 * 20, WeekTable::kFrameWidth + 30};
  DragOn(hwnd, gap, gap);
  CWeekSchedule expected;
  for (int day : {3, 4})
    for (int k : {11, 12, 13}) expected.Slot(SlotOf(day, k)) = 1;
  expected.Slot(SlotOf(0, 20)) = 1;
  EXPECT_EQ(Stored(), expected);
  const CPicture picture = PrintClient(hwnd);
  EXPECT_EQ(CellColour(picture, 2, 10), kGrey);
  EXPECT_EQ(CellColour(picture, 4, 13), kRed);
  EXPECT_EQ(CellColour(picture, 0, 21), kGrey);
  EXPECT_EQ(::GetCapture(), nullptr) << "the drag let the mouse go";
}

TEST_F(WeekTableTest, ADragOutOfTheControlToTheTopLeftSelectsThatCorner) {
  ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(CellCentre(1, 2)));
  EXPECT_EQ(::GetCapture(), hwnd);
  ::SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, At({-40, -25}));
  ::SendMessageW(hwnd, WM_LBUTTONUP, 0, At({-40, -25}));
  const CWeekSchedule s = Stored();
  int set = 0;
  for (int slot = 0; slot < CWeekSchedule::kSlotCount; ++slot) set += s.Slot(slot);
  EXPECT_EQ(set, 6);
  for (int day : {0, 1})
    for (int k : {0, 1, 2}) EXPECT_EQ(s.Slot(SlotOf(day, k)), 1) << day << "," << k;
}

TEST_F(WeekTableTest, EscapeOrCancelModeDuringADragChangesNothing) {
  CWeekSchedule schedule;
  schedule.Slot(SlotOf(0, 5)) = 1;
  Load(schedule);
  struct Case {
    UINT message;
    WPARAM wParam;
  } cases[] = {{WM_CHAR, 27}, {WM_CANCELMODE, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(CellCentre(0, 0)));
    ::SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, At(CellCentre(2, 8)));
    const CPicture during = PrintClient(hwnd);
    EXPECT_EQ(CellColour(during, 1, 4), kRed) << "the drag shows its value";
    EXPECT_EQ(CellColour(during, 0, 5), kRed);
    ::SendMessageW(hwnd, c.message, c.wParam, 0);
    EXPECT_NE(::GetCapture(), hwnd);
    ::SendMessageW(hwnd, WM_LBUTTONUP, 0, At(CellCentre(2, 8)));
    EXPECT_EQ(Stored(), schedule);
    const CPicture after = PrintClient(hwnd);
    EXPECT_EQ(CellColour(after, 1, 4), kGrey);
    EXPECT_EQ(CellColour(after, 0, 5), kRed);
  }
}

TEST_F(WeekTableTest, LoadAndStoreWithoutAScheduleDoNothing) {
  CWeekSchedule schedule;
  schedule.Slot(7) = 1;
  Load(schedule);
  EXPECT_EQ(::SendMessageW(hwnd, CNotificationWeekTimeTableCtrl::kLoadMessage, 0, 0), 0);
  EXPECT_EQ(::SendMessageW(hwnd, CNotificationWeekTimeTableCtrl::kStoreMessage, 0, 0), 0);
  EXPECT_EQ(Stored(), schedule);
}

}  // namespace
