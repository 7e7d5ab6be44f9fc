// What the option pages decide without any window: which page a host gets, what the marks of
// a log-kind row say, and how the simple page's check boxes meet the stored log values.
#pragma once

#include <array>
#include <cstdint>

#include "loggerplugin/core/log_settings.h"

namespace QuorvelLogger::OptionPage {

// Any non-zero mode gets the page with the notification list; only mode 1 saves its extra
// settings (see SaveSettings), so other non-zero modes edit copies that are never written.
inline bool UsesNotificationPage(uint8_t mode) { return mode != 0; }

inline bool ShowsNotifyMark(const CLogItem& item) { return item.log == 1 && item.notify == 1; }
inline bool ShowsAttachMark(const CLogItem& item) {
  return item.log == 1 && item.notify == 1 && item.screenShot == 1;
}

// The simple page's boxes, kinds 1 to 4 in order.
using LogBoxes = std::array<bool, CLogSetting::kKindCount>;

// A two-state box cannot hold a stored value such as 2; it shows any non-zero value checked.
LogBoxes BoxesFor(const CLogSetting& setting);
// A box differs only when its state disagrees with whether its kind is logged, so a stored 2
// under a checked box is no change.
bool BoxesDiffer(const LogBoxes& boxes, const CLogSetting& setting);
// Writes 1 or 0 only for the boxes that differ; the others keep their stored value.
void ApplyBoxes(const LogBoxes& boxes, CLogSetting& setting);

}  // namespace QuorvelLogger::OptionPage
