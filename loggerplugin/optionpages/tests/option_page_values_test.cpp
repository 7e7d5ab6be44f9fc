#include "loggerplugin/optionpages/option_page_values.h"

#include <gtest/gtest.h>

namespace {

using namespace QuorvelLogger;
using namespace QuorvelLogger::OptionPage;

CLogSetting WithLogs(int32_t a, int32_t b, int32_t c, int32_t d) {
  CLogSetting s;
  s.Item(1).log = a;
  s.Item(2).log = b;
  s.Item(3).log = c;
  s.Item(4).log = d;
  return s;
}

TEST(OptionPageValues, EveryNonZeroModeGetsTheNotificationPage) {
  EXPECT_FALSE(UsesNotificationPage(0));
  EXPECT_TRUE(UsesNotificationPage(1));
  EXPECT_TRUE(UsesNotificationPage(2));
  EXPECT_TRUE(UsesNotificationPage(255));
}

TEST(OptionPageValues, MarksNeedEveryValueAtOne) {
  struct Case {
    CLogItem item;
    bool notify, attach;
  } cases[] = {
      {{1, 1, 0}, true, false}, {{1, 1, 1}, true, true}, {{0, 1, 1}, false, false},
      {{1, 0, 1}, false, false}, {{2, 1, 1}, false, false}, {{1, 2, 1}, false, false},
      {{1, 1, 2}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.item.log << c.item.notify << c.item.screenShot);
    EXPECT_EQ(ShowsNotifyMark(c.item), c.notify);
    EXPECT_EQ(ShowsAttachMark(c.item), c.attach);
  }
}

TEST(OptionPageValues, AStoredTwoUnderACheckedBoxIsNoChange) {
  const CLogSetting stored = WithLogs(2, 1, 0, -1);
  const LogBoxes boxes = BoxesFor(stored);
  EXPECT_EQ(boxes, (LogBoxes{true, true, false, true}));
  EXPECT_FALSE(BoxesDiffer(boxes, stored));
  CLogSetting applied = stored;
  ApplyBoxes(boxes, applied);
  EXPECT_EQ(applied, stored) << "nothing the administrator did not change is rewritten";
}

TEST(OptionPageValues, OnlyTheChangedBoxesAreWritten) {
  const CLogSetting stored = WithLogs(2, 1, 0, 2);
  const LogBoxes boxes{true, false, true, true};
  EXPECT_TRUE(BoxesDiffer(boxes, stored));
  CLogSetting applied = stored;
  applied.Item(2).notify = 1;
  ApplyBoxes(boxes, applied);
  EXPECT_EQ(applied.Item(1).log, 2);
  EXPECT_EQ(applied.Item(2).log, 0);
  EXPECT_EQ(applied.Item(2).notify, 1) << "only log values are the boxes'";
  EXPECT_EQ(applied.Item(3).log, 1);
  EXPECT_EQ(applied.Item(4).log, 2);
}

}  // namespace
