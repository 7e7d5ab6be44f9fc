// What the plug-in logs per event kind, and the weekly half-hour schedule of notifications.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace QuorvelLogger {

enum LogKind : int32_t { kLogLock = 1, kLogUnlock = 2, kLogChangeSetting = 3, kLogAlarm = 4 };

inline bool IsLogKind(int32_t kind) { return kind >= kLogLock && kind <= kLogAlarm; }

struct CLogItem {
  int32_t log = 1;         // 0 = not logged; only 1 lets a record ask for a notification
  int32_t notify = 0;      // 1 = ask the host to notify
  int32_t screenShot = 0;  // 1 = ask the host to attach a screenshot

  bool operator==(const CLogItem&) const = default;
};

class CLogSetting {
 public:
  static constexpr int kKindCount = 4;

  // kind is 1 to 4; callers check with IsLogKind first.
  CLogItem& Item(int32_t kind) { return m_items[static_cast<size_t>(kind - 1)]; }
  const CLogItem& Item(int32_t kind) const { return m_items[static_cast<size_t>(kind - 1)]; }

  bool operator==(const CLogSetting&) const = default;

 private:
  std::array<CLogItem, kKindCount> m_items{};
};

class CWeekSchedule {
 public:
  static constexpr int kSlotCount = 336;

  int32_t& Slot(int index) { return m_slots[static_cast<size_t>(index)]; }
  int32_t Slot(int index) const { return m_slots[static_cast<size_t>(index)]; }
  void SetAll(int32_t value) { m_slots.fill(value); }

  bool operator==(const CWeekSchedule&) const = default;

 private:
  std::array<int32_t, kSlotCount> m_slots{};
};

struct CNotificationSetting {
  CWeekSchedule schedule;

  bool operator==(const CNotificationSetting&) const = default;
};

// weekday 0 = Sunday; slot 0 is Sunday 00:00-00:29, slot 335 Saturday 23:30-23:59.
int SlotIndex(int weekday, int hour, int minute);

// Whether the half hour of the given local calendar time is marked for notification.
bool IsNotifySlot(const CNotificationSetting& setting, int weekday, int hour, int minute);

// The flags of one host record: bit 0 always; bit 1 notify; bit 2 screenshot.
uint32_t RecordFlags(uint8_t notificationMode, bool inNotifyTime, const CLogItem& item);

}  // namespace QuorvelLogger
