#include "loggerplugin/core/settings_text.h"

#include <vector>

#include "loggerplugin/core/csv_row.h"
#include "loggerplugin/core/ini_document.h"
#include "loggerplugin/core/number_text.h"

namespace QuorvelLogger {

namespace {

constexpr const char* kKindKeys[CLogSetting::kKindCount] = {"LogLock", "LogUnlock", "LogChangeSetting", "LogAlarm"};

enum class Field { kLog, kNotify, kScreenShot };

int32_t& FieldOf(CLogItem& item, Field field) {
  switch (field) {
    case Field::kNotify:
      return item.notify;
    case Field::kScreenShot:
      return item.screenShot;
    case Field::kLog:
      break;
  }
  return item.log;
}

struct SectionField {
  const char* section;
  Field field;
};

constexpr SectionField kSections[] = {
    {"Log", Field::kLog}, {"Notification", Field::kNotify}, {"ScreenShot", Field::kScreenShot}};

int SectionCount(uint8_t notificationMode) { return notificationMode == 1 ? 3 : 1; }

}  // namespace

std::string LoggerSettingText(const CLogSetting& setting, uint8_t notificationMode) {
  CIniDocument document;
  CLogSetting copy = setting;
  for (int s = 0; s < SectionCount(notificationMode); ++s) {
    for (int kind = kLogLock; kind <= kLogAlarm; ++kind) {
      document.SetInt(kSections[s].section, kKindKeys[kind - 1], FieldOf(copy.Item(kind), kSections[s].field));
    }
  }
  return document.ToText();
}

void ReadLoggerSettingText(std::string_view text, uint8_t notificationMode, CLogSetting& setting) {
  CIniDocument document;
  document.Parse(text);
  std::string value;
  for (int s = 0; s < SectionCount(notificationMode); ++s) {
    for (int kind = kLogLock; kind <= kLogAlarm; ++kind) {
      if (document.Get(kSections[s].section, kKindKeys[kind - 1], value)) {
        FieldOf(setting.Item(kind), kSections[s].field) = ParseDecimal(value);
      }
    }
  }
}

std::string NotificationText(const CNotificationSetting& setting) {
  CCsvRow row;
  for (int i = 0; i < CWeekSchedule::kSlotCount; ++i) row.AddFormatted("%d", static_cast<int>(setting.schedule.Slot(i)));
  CIniDocument document;
  document.Set("notification", "schedule", row.Text());
  return document.ToText();
}

void ReadNotificationText(std::string_view text, CNotificationSetting& setting) {
  CIniDocument document;
  document.Parse(text);
  std::string value;
  if (!document.Get("notification", "schedule", value)) return;
  CCsvRow row;
  row.SetText(value);
  std::vector<int32_t> numbers;
  std::string field;
  bool more = row.BeginRead() != 0;
  while (more) {
    more = row.ReadField(field) != 0;
    numbers.push_back(ParseDecimal(field));
    if (numbers.size() > static_cast<size_t>(CWeekSchedule::kSlotCount)) return;
  }
  if (numbers.size() != static_cast<size_t>(CWeekSchedule::kSlotCount)) return;
  for (int i = 0; i < CWeekSchedule::kSlotCount; ++i) setting.schedule.Slot(i) = numbers[static_cast<size_t>(i)];
}

}  // namespace QuorvelLogger
