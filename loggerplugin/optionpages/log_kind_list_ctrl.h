// The list of the four log kinds on the notification page: a check box per row for whether
// the kind is logged, and marks for whether it notifies and attaches a screenshot. It keeps
// its own copy of the log items; the page reads them back on Apply.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "framework/window.h"
#include "loggerplugin/core/log_settings.h"

namespace QuorvelLogger {

class CLogKindListCtrl : public Framework::CWindow {
 public:
  // Fills the list from the settings. The check states it sets raise item-changed
  // notifications; while it fills, those are not taken for the administrator's changes.
  void Load(HINSTANCE resources, const CLogSetting& setting);
  bool Filling() const { return m_filling; }

  const CLogSetting& Values() const { return m_values; }
  // The kind of a row (1 to 4), or 0 for a row without a valid kind.
  int KindOf(int row) const;
  std::string KindName(int row) const;
  // The row's values; for a row without a valid kind, defaults.
  CLogItem RowValues(int row) const;
  void StoreRow(int row, const CLogItem& item);
  int SelectedRow() const;

  // Whether an item-changed notification says the row's check box changed.
  static bool CheckStateChanged(const NMLISTVIEW& change);

 protected:
  bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void ShowRow(int row);
  void SetText(int row, int column, const std::string& text);

  CLogSetting m_values;
  std::string m_mark;
  bool m_filling = false;
};

}  // namespace QuorvelLogger
