// The bytes of "ZEPHLogger.dat" and "notification.dat" and how they map onto the settings.
// Reading only overwrites what the text holds: missing keys and unusable schedules leave the
// values in memory as they were.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "loggerplugin/core/log_settings.h"

namespace QuorvelLogger {

// The notification mode decides whether the "Notification" and "ScreenShot" sections are
// written and read (only for mode 1).
std::string LoggerSettingText(const CLogSetting& setting, uint8_t notificationMode);
void ReadLoggerSettingText(std::string_view text, uint8_t notificationMode, CLogSetting& setting);

std::string NotificationText(const CNotificationSetting& setting);
void ReadNotificationText(std::string_view text, CNotificationSetting& setting);

}  // namespace QuorvelLogger
