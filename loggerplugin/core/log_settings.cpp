/*
 * Maps local time to a half-hour slot and combines schedule, mode and item settings into record
 * flags.
 */
#include "loggerplugin/core/log_settings.h"

namespace QuorvelLogger {

int SlotIndex(int weekday, int hour, int minute) { return 2 * (24 * weekday + hour) + (minute >= 30 ? 1 : 0); }

bool IsNotifySlot(const CNotificationSetting& setting, int weekday, int hour, int minute) {
  // Slot does no range check of its own, so bad times must stop here.
  if (weekday < 0 || weekday > 6 || hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
  return setting.schedule.Slot(SlotIndex(weekday, hour, minute)) == 1;
}

uint32_t RecordFlags(uint8_t notificationMode, bool inNotifyTime, const CLogItem& item) {
  uint32_t flags = 1;
  if (notificationMode != 1 || !inNotifyTime || item.log != 1) return flags;
  if (item.notify == 1) flags |= 2;
  // A screenshot is requested only together with a notification.
  if (item.notify == 1 && item.screenShot == 1) flags |= 4;
  return flags;
}

}  // namespace QuorvelLogger
