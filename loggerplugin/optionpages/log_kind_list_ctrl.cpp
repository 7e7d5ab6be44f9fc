#include "loggerplugin/optionpages/log_kind_list_ctrl.h"

#include <commctrl.h>

#include <vector>

#include "framework/string_resource.h"
#include "loggerplugin/optionpages/option_page_ids.h"
#include "loggerplugin/optionpages/option_page_values.h"

namespace QuorvelLogger {

namespace {

constexpr int kKindNameIds[CLogSetting::kKindCount] = {IDS_KIND_LOCK, IDS_KIND_UNLOCK, IDS_KIND_CHANGE_SETTING,
                                                       IDS_KIND_ALARM};

bool Checked(UINT state) { return ((state & LVIS_STATEIMAGEMASK) >> 12) == 2; }

void InsertColumn(HWND list, int index, const std::string& title, int format, int width) {
  LVCOLUMNA column = {};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  column.fmt = format;
  column.cx = width;
  column.pszText = const_cast<char*>(title.c_str());
  column.iSubItem = index;
  ::SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

// Clears a flag when the scope ends, also on an exception.
class CFlagScope {
 public:
  explicit CFlagScope(bool& flag) noexcept : m_flag(flag) { m_flag = true; }
  ~CFlagScope() { m_flag = false; }
  CFlagScope(const CFlagScope&) = delete;
  CFlagScope& operator=(const CFlagScope&) = delete;

 private:
  bool& m_flag;
};

}  // namespace

bool CLogKindListCtrl::CheckStateChanged(const NMLISTVIEW& change) {
  return (change.uChanged & LVIF_STATE) != 0 && Checked(change.uOldState) != Checked(change.uNewState);
}

void CLogKindListCtrl::Load(HINSTANCE resources, const CLogSetting& setting) {
  const CFlagScope filling(m_filling);
  m_values = setting;
  m_mark = Framework::LoadResourceString(resources, IDS_MARK);
  const HWND list = Handle();
  const DWORD extended = LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT;
  ::SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
  InsertColumn(list, 0, Framework::LoadResourceString(resources, IDS_COLUMN_KIND), LVCFMT_LEFT, 290);
  InsertColumn(list, 1, Framework::LoadResourceString(resources, IDS_COLUMN_NOTIFY), LVCFMT_CENTER, 40);
  InsertColumn(list, 2, Framework::LoadResourceString(resources, IDS_COLUMN_ATTACH), LVCFMT_CENTER, 40);
  ::SendMessageA(list, LVM_SETCOLUMNWIDTH, 2, LVSCW_AUTOSIZE_USEHEADER);
  for (int kind = kLogLock; kind <= kLogAlarm; ++kind) {
    const std::string name = Framework::LoadResourceString(resources, static_cast<UINT>(kKindNameIds[kind - 1]));
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = const_cast<char*>(name.c_str());
    item.lParam = kind;
    const int row = static_cast<int>(::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    if (row >= 0) ShowRow(row);
  }
}

int CLogKindListCtrl::KindOf(int row) const {
  if (row < 0) return 0;
  LVITEMA item = {};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  if (!::SendMessageA(Handle(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return 0;
  return IsLogKind(static_cast<int32_t>(item.lParam)) ? static_cast<int>(item.lParam) : 0;
}

std::string CLogKindListCtrl::KindName(int row) const {
  std::vector<char> text(260, '\0');
  LVITEMA item = {};
  item.iSubItem = 0;
  item.pszText = text.data();
  item.cchTextMax = static_cast<int>(text.size());
  ::SendMessageA(Handle(), LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  text.back() = '\0';
  return text.data();
}

CLogItem CLogKindListCtrl::RowValues(int row) const {
  const int kind = KindOf(row);
  return kind != 0 ? m_values.Item(kind) : CLogItem{};
}

void CLogKindListCtrl::StoreRow(int row, const CLogItem& item) {
  const int kind = KindOf(row);
  if (kind == 0) return;
  m_values.Item(kind) = item;
  ShowRow(row);
}

int CLogKindListCtrl::SelectedRow() const {
  return static_cast<int>(::SendMessageA(Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void CLogKindListCtrl::SetText(int row, int column, const std::string& text) {
  LVITEMA item = {};
  item.iSubItem = column;
  item.pszText = const_cast<char*>(text.c_str());
  ::SendMessageA(Handle(), LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void CLogKindListCtrl::ShowRow(int row) {
  const int kind = KindOf(row);
  if (kind == 0) return;
  const CLogItem& values = m_values.Item(kind);
  LVITEMA state = {};
  state.stateMask = LVIS_STATEIMAGEMASK;
  state.state = INDEXTOSTATEIMAGEMASK(values.log != 0 ? 2 : 1);
  ::SendMessageA(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
  SetText(row, 1, OptionPage::ShowsNotifyMark(values) ? m_mark : std::string());
  SetText(row, 2, OptionPage::ShowsAttachMark(values) ? m_mark : std::string());
}

bool CLogKindListCtrl::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT&) {
  if (message != WM_NOTIFY || lParam == 0) return false;
  const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
  if (header.code != LVN_ITEMCHANGED || m_filling) return false;
  const auto& change = *reinterpret_cast<const NMLISTVIEW*>(lParam);
  if (change.iItem >= 0 && CheckStateChanged(change)) {
    CLogItem item = RowValues(change.iItem);
    item.log = Checked(change.uNewState) ? 1 : 0;
    StoreRow(change.iItem, item);
  }
  // The page sees the change as well.
  return false;
}

}  // namespace QuorvelLogger
