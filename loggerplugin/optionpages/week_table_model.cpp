/*
 * Computes where the grid's parts lie and turns mouse gestures into cell values. Press opens a
 * drag and fixes its value, Move shifts its end point, and Release writes that value to the cells
 * the selection touches. Until then the stored values stay as they were, and ShownValue overlays
 * the drag for display.
 */
#include "loggerplugin/optionpages/week_table_model.h"

#include <algorithm>

namespace QuorvelLogger::WeekTable {

Rect CellRect(int day, int halfHour) {
  return {31 + 9 * halfHour, 20 + 25 * day, 39 + 9 * halfHour, 40 + 25 * day};
}

Rect DayNameRect(int day) { return {7, 20 + 25 * day, 30, 40 + 25 * day}; }

Rect HourNumberRect(int hour) { return {32 + 18 * hour, 7, 47 + 18 * hour, 20}; }

int GridLineX(int line) { return 30 + 36 * line; }

Rect Offset(const Rect& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

Rect Normalized(Point a, Point b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Rect Selection(Point a, Point b) {
  Rect r = Normalized(a, b);
  if (r.right == r.left) {
    --r.left;
    ++r.right;
  }
  if (r.bottom == r.top) {
    --r.top;
    ++r.bottom;
  }
  return r;
}

bool Touches(const Rect& cell, const Rect& selection) {
  return std::max(cell.left, selection.left) < std::min(cell.right, selection.right) &&
         std::max(cell.top, selection.top) < std::min(cell.bottom, selection.bottom);
}

bool Contains(const Rect& r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

CModel::CModel() { Layout({0, 0, 0, 0}); }

void CModel::Layout(const Rect& client) {
  for (int day = 0; day < kDays; ++day) {
    for (int k = 0; k < kHalfHours; ++k) {
      // Only the client's left and top count; its size neither scales nor clips the cells.
      m_cells[static_cast<size_t>(SlotOf(day, k))].rect =
          Offset(CellRect(day, k), client.left + kFrameWidth, client.top + kFrameWidth);
    }
  }
}

int32_t CModel::ShownValue(int slot) const {
  const CellState& cell = m_cells[static_cast<size_t>(slot)];
  if (m_drag && Touches(cell.rect, Selection(m_drag->start, m_drag->current))) return m_drag->value;
  return cell.value;
}

void CModel::Load(const CWeekSchedule* schedule) {
  if (schedule == nullptr) return;
  for (int slot = 0; slot < kCellCount; ++slot) m_cells[static_cast<size_t>(slot)].value = schedule->Slot(slot);
}

void CModel::Store(CWeekSchedule* schedule) const {
  if (schedule == nullptr) return;
  // Writes the stored values, so a drag still under way is not included.
  for (int slot = 0; slot < kCellCount; ++slot) schedule->Slot(slot) = m_cells[static_cast<size_t>(slot)].value;
}

void CModel::Press(Point p) {
  int32_t value = 1;
  for (const CellState& cell : m_cells) {
    if (Contains(cell.rect, p)) {
      // Anything but 1 counts as off: a cell holding 2 becomes 1, one holding 1 becomes 0.
      value = cell.value == 1 ? 0 : 1;
      break;
    }
  }
  m_drag = Drag{p, p, value};
}

bool CModel::Move(Point p) {
  if (!m_drag || m_drag->current == p) return false;
  m_drag->current = p;
  return true;
}

std::optional<Rect> CModel::Release() {
  if (!m_drag) return std::nullopt;
  // Taken before the reset below, because it both picks the cells and is the area handed back.
  const Rect selection = Selection(m_drag->start, m_drag->current);
  for (CellState& cell : m_cells) {
    if (Touches(cell.rect, selection)) cell.value = m_drag->value;
  }
  m_drag.reset();
  return selection;
}

std::optional<Rect> CModel::DragFrame() const {
  if (!m_drag) return std::nullopt;
  return Normalized(m_drag->start, m_drag->current);
}

}  // namespace QuorvelLogger::WeekTable
