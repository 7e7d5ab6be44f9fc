/*
 * Checks the grid geometry and the drag model on plain integers, with no window involved. The
 * geometry tests call the free functions directly. The others share a fixture holding one laid-out
 * model: they fill it through Load, drive it with Press, Move, Release and Cancel, and read the
 * outcome back through Store. Red stands for a stored 1, grey for 0.
 */
#include "loggerplugin/optionpages/week_table_model.h"

#include <gtest/gtest.h>

namespace {

using namespace QuorvelLogger;
using namespace QuorvelLogger::WeekTable;

// A client rectangle of the size the schedule dialog gives the grid; cells are 2 pixels in.
constexpr Rect kClient{0, 0, 470, 240};

Point Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class WeekTableModelTest : public ::testing::Test {
 protected:
  WeekTableModelTest() { model.Layout(kClient); }

  // Starts from what the model holds, so slots not listed keep their value; in a new fixture those
  // are all 0.
  void Set(std::initializer_list<std::pair<int, int32_t>> values) {
    CWeekSchedule schedule;
    model.Store(&schedule);
    for (auto [slot, value] : values) schedule.Slot(slot) = value;
    model.Load(&schedule);
  }
  // One whole gesture, committed by Release. When both points are equal, Move reports no change
  // and the drag stays a click.
  void Drag(Point from, Point to) {
    model.Press(from);
    model.Move(to);
    model.Release();
  }
  CWeekSchedule Stored() const {
    CWeekSchedule schedule;
    model.Store(&schedule);
    return schedule;
  }

  CModel model;
};

TEST(WeekTableGeometry, CellsOfTheWeekLieWhereTheGridDrawsThem) {
  struct Case {
    int day, halfHour, slot;
    Rect inner;
  } cases[] = {
      {0, 0, 0, {31, 20, 39, 40}},
      {1, 0, 48, {31, 45, 39, 65}},    // Monday 00:00
      {6, 47, 335, {454, 170, 462, 190}},  // Saturday 23:30
      {3, 17, 161, {184, 95, 192, 115}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(SlotOf(c.day, c.halfHour), c.slot);
    EXPECT_EQ(CellRect(c.day, c.halfHour), c.inner);
    // A client origin other than zero shows that origin and frame both count: 10 + 2 = 12 across
    // and 20 + 2 = 22 down.
    CModel model;
    model.Layout({10, 20, 480, 260});
    EXPECT_EQ(model.Cell(c.slot), Offset(c.inner, 12, 22));
  }
  EXPECT_EQ(DayNameRect(6), (Rect{7, 170, 30, 190}));
  EXPECT_EQ(HourNumberRect(23), (Rect{446, 7, 461, 20}));
  // 30 + 36 * 12 = 462 is also the exclusive right edge of a day's last cell, so the closing line
  // lies just outside it.
  EXPECT_EQ(GridLineX(12), 462);
}

TEST(WeekTableGeometry, SelectionIsNormalisedAndAZeroExtentWidened) {
  struct Case {
    Point a, b;
    Rect selection;
  } cases[] = {
      {{10, 20}, {30, 40}, {10, 20, 30, 40}},
      {{30, 40}, {10, 20}, {10, 20, 30, 40}},
      {{10, 20}, {10, 20}, {9, 19, 11, 21}},
      {{10, 20}, {10, 50}, {9, 20, 11, 50}},
      {{-5, 20}, {7, 20}, {-5, 19, 7, 21}},
  };
  for (const Case& c : cases) EXPECT_EQ(Selection(c.a, c.b), c.selection);
  EXPECT_EQ(Normalized({10, 20}, {10, 20}), (Rect{10, 20, 10, 20}));
  // The larger left edge, 8, is not below the smaller right edge, also 8, so no pixel is shared.
  EXPECT_FALSE(Touches({0, 0, 8, 20}, {8, 0, 10, 20})) << "edges only, no area";
  EXPECT_TRUE(Touches({0, 0, 8, 20}, {7, 19, 10, 25}));
}

TEST_F(WeekTableModelTest, AClickWithoutMovingTogglesExactlyThatCell) {
  Set({{48, 1}});
  Drag(Centre(model.Cell(48)), Centre(model.Cell(48)));
  Drag(Centre(model.Cell(49)), Centre(model.Cell(49)));
  CWeekSchedule expected;
  expected.Slot(49) = 1;
  EXPECT_EQ(Stored(), expected) << "red cell 48 turns grey, grey cell 49 red, nothing else";
}

TEST_F(WeekTableModelTest, PressOnARedCellTurnsEveryTouchedCellGrey) {
  Set({{0, 1}, {2, 1}, {50, 1}, {100, 1}});
  // The press on red cell 0 fixes the drag value at 0 for the whole drag, so grey cells in its way
  // stay grey. It spans days 0 and 1, half-hours 0 to 3; slot 100 is day 2, half-hour 4.
  Drag(Centre(model.Cell(0)), Centre(model.Cell(SlotOf(1, 3))));
  const CWeekSchedule s = Stored();
  for (int slot : {0, 1, 2, 3, 48, 49, 50, 51}) EXPECT_EQ(s.Slot(slot), 0) << slot;
  EXPECT_EQ(s.Slot(100), 1) << "outside the drag";
}

TEST_F(WeekTableModelTest, PressOutsideAllCellsTurnsEveryTouchedCellRed) {
  Set({{1, 1}});
  const Rect first = model.Cell(0);
  // From the day-name column to the middle of Sunday's second cell.
  Drag({first.left - 10, first.top + 5}, Centre(model.Cell(1)));
  const CWeekSchedule s = Stored();
  EXPECT_EQ(s.Slot(0), 1);
  EXPECT_EQ(s.Slot(1), 1);
  EXPECT_EQ(s.Slot(2), 0);
}

TEST_F(WeekTableModelTest, AClickInTheGapRightOfACellSetsThatCell) {
  const Rect cell = model.Cell(5);
  // Cell 5 spans x 78 to 86 with 86 excluded, so the press hits no cell and the drag value is 1.
  // The click widens to 85..87, which overlaps cell 5 in column 85 but not cell 6, whose left edge
  // is 87.
  Drag({cell.right, cell.top + 3}, {cell.right, cell.top + 3});
  CWeekSchedule expected;
  expected.Slot(5) = 1;
  EXPECT_EQ(Stored(), expected);
}

TEST_F(WeekTableModelTest, ADragLeavingToTheTopLeftSelectsTowardsThatCorner) {
  // Coordinates of a captured mouse left of and above the control are negative.
  Drag(Centre(model.Cell(SlotOf(1, 2))), {-30, -40});
  const CWeekSchedule s = Stored();
  for (int day = 0; day < 2; ++day)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s.Slot(SlotOf(day, k)), 1) << day << "," << k;
  EXPECT_EQ(s.Slot(SlotOf(1, 3)), 0);
  EXPECT_EQ(s.Slot(SlotOf(2, 0)), 0);
}

TEST_F(WeekTableModelTest, CancellingADragChangesNoCell) {
  Set({{10, 1}});
  model.Press(Centre(model.Cell(0)));
  model.Move(Centre(model.Cell(SlotOf(6, 47))));
  EXPECT_EQ(model.ShownValue(10), 1) << "shown with the drag value while dragging";
  EXPECT_EQ(model.ShownValue(11), 1);
  model.Cancel();
  EXPECT_FALSE(model.Dragging());
  EXPECT_FALSE(model.Release().has_value());
  CWeekSchedule expected;
  expected.Slot(10) = 1;
  EXPECT_EQ(Stored(), expected);
  EXPECT_EQ(model.ShownValue(11), 0);
}

TEST_F(WeekTableModelTest, ANewPressReplacesTheDragUnderWay) {
  model.Press(Centre(model.Cell(0)));
  model.Move(Centre(model.Cell(3)));
  model.Press(Centre(model.Cell(100)));
  const std::optional<Rect> repaint = model.Release();
  ASSERT_TRUE(repaint.has_value());
  EXPECT_TRUE(Touches(model.Cell(100), *repaint));
  const CWeekSchedule s = Stored();
  EXPECT_EQ(s.Slot(100), 1);
  // The second press dropped the first drag without applying it.
  EXPECT_EQ(s.Slot(0), 0);
  EXPECT_EQ(s.Slot(3), 0);
}

TEST_F(WeekTableModelTest, MovesReportOnlyRealMovement) {
  EXPECT_FALSE(model.Move({50, 50})) << "no drag";
  model.Press({50, 50});
  EXPECT_FALSE(model.Move({50, 50}));
  EXPECT_TRUE(model.Move({51, 50}));
  EXPECT_EQ(model.DragFrame(), (Rect{50, 50, 51, 50}));
}

TEST_F(WeekTableModelTest, LoadAndStoreKeepEveryValueAndIgnoreNull) {
  CWeekSchedule in;
  // Values other than 0 and 1 must survive the round trip too; slot 3 gets 3 % 5 - 2 = 1.
  for (int slot = 0; slot < CWeekSchedule::kSlotCount; ++slot) in.Slot(slot) = slot % 5 - 2;  // -2 to 2
  model.Load(&in);
  EXPECT_EQ(Stored(), in);
  EXPECT_EQ(model.ShownValue(3), 1);
  model.Load(nullptr);
  model.Store(nullptr);
  EXPECT_EQ(Stored(), in);
}

}  // namespace
