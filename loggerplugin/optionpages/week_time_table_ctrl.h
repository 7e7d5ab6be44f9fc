// The schedule grid of the schedule dialog: seven days of 48 half-hour cells, painted red
// where notifications are wanted; a press and drag paints every touched cell with one value.
// The dialog template creates the window of class "_Custom_WeekTimeTableCtrl"; the dialog
// then takes it over with this object.
#pragma once

#include <windows.h>

#include "framework/window.h"
#include "loggerplugin/optionpages/gdi_handles.h"
#include "loggerplugin/optionpages/week_table_model.h"

namespace QuorvelLogger {

class CNotificationWeekTimeTableCtrl : public Framework::CWindow {
 public:
  static constexpr const char* kClassName = "_Custom_WeekTimeTableCtrl";
  // wParam: a CWeekSchedule* to load from or store into; a null one does nothing.
  static constexpr UINT kLoadMessage = WM_APP + 1;
  static constexpr UINT kStoreMessage = WM_APP + 2;
  static constexpr COLORREF kOnColour = RGB(228, 0, 0);

  // Registers the window class when it is not yet; throws std::runtime_error when the pen or
  // the brush cannot be made.
  CNotificationWeekTimeTableCtrl();
  ~CNotificationWeekTimeTableCtrl() override;

  const WeekTable::CModel& Model() const { return m_model; }

 protected:
  void PreSubclassWindow() override;
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void Paint(HDC target);
  void Draw(HDC dc, const RECT& client);
  void CancelDrag();
  void RepaintAll();

  WeekTable::CModel m_model;
  CGdiObject m_pen;
  CGdiObject m_brush;
  HFONT m_font = nullptr;  // the parent's, not ours to free
};

}  // namespace QuorvelLogger
