// The plug-in's settings in memory and their two files in "<setting directory>\HalcyraProLogger".
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "loggerplugin/core/log_settings.h"

namespace QuorvelLogger {

struct CPluginSettings {
  uint8_t mode = 0;  // 1 when the host enabled notification
  CLogSetting log;
  CNotificationSetting notification;
};

// nullopt when the host gave no usable setting directory: then nothing is read, written or
// deleted, rather than a folder at the root of the current drive.
std::optional<std::string> GetDataFolder(HINSTANCE module);
void CreateDirectoryPath(const std::string& path);

class CLoggerSettingFile {
 public:
  CLoggerSettingFile(const std::string& folder, const std::string& name, uint8_t mode);
  bool Read(CLogSetting& setting) const;
  bool Write(const CLogSetting& setting) const;

 private:
  std::string m_path;
  uint8_t m_mode;
};

class CNotificationFile {
 public:
  explicit CNotificationFile(std::string path) : m_path(std::move(path)) {}
  bool Read(CNotificationSetting& setting) const;
  bool Write(const CNotificationSetting& setting) const;

 private:
  std::string m_path;
};

void LoadSettings(HINSTANCE module, CPluginSettings& settings);
// The error text, when asked for, is the message of the last failed file (empty on success).
bool SaveSettings(HINSTANCE module, const CPluginSettings& settings, std::string* error = nullptr);
void DeleteSettingFiles(HINSTANCE module);

// Whether the half hour of the given time, taken as local time, is marked for notification.
bool IsNotifyTime(const CNotificationSetting& setting, int32_t unixTime);

}  // namespace QuorvelLogger
