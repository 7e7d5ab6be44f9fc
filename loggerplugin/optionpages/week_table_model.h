// The week time-table's cells and its drag, without any window: where each half-hour cell
// lies, which cells a drag touches, and what a press, a move, a release or a cancel does.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "loggerplugin/core/log_settings.h"

namespace QuorvelLogger::WeekTable {

// Rectangles exclude their right and bottom edge, as the system's do.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const Rect&) const = default;
};

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

constexpr int kDays = 7;
constexpr int kHalfHours = 48;
constexpr int kCellCount = kDays * kHalfHours;
// The inner area starts this far inside the client rectangle; the frame lies in between.
constexpr int kFrameWidth = 2;

constexpr int SlotOf(int day, int halfHour) { return kHalfHours * day + halfHour; }

// Relative to the inner area's top-left corner.
Rect CellRect(int day, int halfHour);
Rect DayNameRect(int day);
Rect HourNumberRect(int hour);
int GridLineX(int line);  // line 0 to 12, one every second hour
constexpr int kGridTop = 7;
constexpr int kGridBottom = 190;
constexpr int kGridLines = 13;
constexpr int kLegendTop = 197;
constexpr int kLegendOnLeft = 31;
constexpr int kLegendOffLeft = 103;
constexpr int kLegendTextGap = 7;

Rect Offset(const Rect& r, int dx, int dy);
// Left <= right and top <= bottom.
Rect Normalized(Point a, Point b);
// What a drag from a to b selects: normalised, and a zero width or height widened by one on
// both sides so that a click without movement still touches the cell it lies in.
Rect Selection(Point a, Point b);
// Intersection with a non-empty area.
bool Touches(const Rect& cell, const Rect& selection);
bool Contains(const Rect& r, Point p);

class CModel {
 public:
  CModel();

  // Cell rectangles in client coordinates, from the client rectangle of the window.
  void Layout(const Rect& client);
  const Rect& Cell(int slot) const { return m_cells[static_cast<size_t>(slot)].rect; }
  int32_t Value(int slot) const { return m_cells[static_cast<size_t>(slot)].value; }
  // What the cell shows: during a drag the drag value for touched cells.
  int32_t ShownValue(int slot) const;

  // A null schedule leaves everything as it is.
  void Load(const CWeekSchedule* schedule);
  void Store(CWeekSchedule* schedule) const;

  bool Dragging() const { return m_drag.has_value(); }
  // Replaces any drag under way.
  void Press(Point p);
  // True when the drag's current point moved.
  bool Move(Point p);
  // Applies the drag and ends it; answers the selection to repaint, nothing when no drag was
  // under way.
  std::optional<Rect> Release();
  // Ends the drag without touching any cell.
  void Cancel() { m_drag.reset(); }
  // The normalised (not widened) rectangle of the drag, for its focus rectangle.
  std::optional<Rect> DragFrame() const;

 private:
  struct CellState {
    int32_t value = 0;
    Rect rect;
  };
  struct Drag {
    Point start;
    Point current;
    int32_t value = 1;
  };

  std::array<CellState, kCellCount> m_cells{};
  std::optional<Drag> m_drag;
};

}  // namespace QuorvelLogger::WeekTable
