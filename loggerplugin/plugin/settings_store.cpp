#include "loggerplugin/plugin/settings_store.h"

#include "foundation/text/cp932.h"
#include "loggerplugin/core/path_text.h"
#include "loggerplugin/core/record_texts.h"
#include "loggerplugin/core/settings_text.h"
#include "loggerplugin/plugin/alog_host_api.h"
#include "loggerplugin/plugin/file_bytes.h"
#include "loggerplugin/plugin/string_table.h"

namespace QuorvelLogger {

namespace {

constexpr char kLoggerFileName[] = "ZEPHLogger.dat";
constexpr char kNotificationFileName[] = "notification.dat";
constexpr int kDirectoryBufferSize = 512;

}  // namespace

std::optional<std::string> GetDataFolder(HINSTANCE module) {
  char buffer[kDirectoryBufferSize];
  buffer[0] = '\0';
  ALogEx_GetALogSettingDirectoryPath2(buffer, kDirectoryBufferSize);
  const auto directory = SettingDirectoryFromBuffer(buffer, sizeof buffer);
  if (!directory) return std::nullopt;
  return JoinPath(*directory, LoadText(module, kTextDataFolder));
}

void CreateDirectoryPath(const std::string& path) {
  std::string full = path;
  while (EndsWithSeparator(full)) full.pop_back();
  full += '\\';
  for (size_t i = 1; i < full.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(full[i]);
    if (Text::IsCp932LeadByte(c)) {
      ++i;
      continue;
    }
    if (c != '\\') continue;
    const std::string prefix = full.substr(0, i);
    const bool isDrive = prefix.size() == 2 && prefix[1] == ':';
    if (!isDrive && !prefix.empty() && GetFileAttributesA(prefix.c_str()) == INVALID_FILE_ATTRIBUTES) {
      CreateDirectoryA(prefix.c_str(), nullptr);
    }
    if (i + 1 == full.size()) break;
  }
}

CLoggerSettingFile::CLoggerSettingFile(const std::string& folder, const std::string& name, uint8_t mode)
    : m_path(JoinPath(folder, name)), m_mode(mode) {}

bool CLoggerSettingFile::Read(CLogSetting& setting) const {
  const auto bytes = ReadWholeFile(m_path);
  if (!bytes) return false;
  ReadLoggerSettingText(*bytes, m_mode, setting);
  return true;
}

bool CLoggerSettingFile::Write(const CLogSetting& setting) const {
  return WriteWholeFile(m_path, LoggerSettingText(setting, m_mode));
}

bool CNotificationFile::Read(CNotificationSetting& setting) const {
  const auto bytes = ReadWholeFile(m_path);
  if (!bytes) return false;
  ReadNotificationText(*bytes, setting);
  return true;
}

bool CNotificationFile::Write(const CNotificationSetting& setting) const {
  return WriteWholeFile(m_path, NotificationText(setting));
}

void LoadSettings(HINSTANCE module, CPluginSettings& settings) {
  const auto folder = GetDataFolder(module);
  if (settings.mode == 1) settings.notification.schedule.SetAll(1);
  if (!folder) return;
  CLoggerSettingFile(*folder, kLoggerFileName, settings.mode).Read(settings.log);
  if (settings.mode == 1) CNotificationFile(JoinPath(*folder, kNotificationFileName)).Read(settings.notification);
}

bool SaveSettings(HINSTANCE module, const CPluginSettings& settings, std::string* error) {
  const auto folder = GetDataFolder(module);
  std::string message;
  if (folder) CreateDirectoryPath(*folder);
  if (!folder || !CLoggerSettingFile(*folder, kLoggerFileName, settings.mode).Write(settings.log)) {
    message = LoadText(module, kTextSaveFailedLogger);
  }
  if (settings.mode == 1 &&
      (!folder || !CNotificationFile(JoinPath(*folder, kNotificationFileName)).Write(settings.notification))) {
    message = LoadText(module, kTextSaveFailedNotification);
  }
  if (error != nullptr) *error = message;
  return message.empty();
}

void DeleteSettingFiles(HINSTANCE module) {
  const auto folder = GetDataFolder(module);
  if (!folder) return;
  DeleteFileA(JoinPath(*folder, kLoggerFileName).c_str());
  DeleteFileA(JoinPath(*folder, kNotificationFileName).c_str());
  RemoveDirectoryA(folder->c_str());
}

bool IsNotifyTime(const CNotificationSetting& setting, int32_t unixTime) {
  // 100-ns intervals between 1601-01-01 and 1970-01-01.
  constexpr int64_t kEpochOffset = 116444736000000000LL;
  const int64_t ticks = int64_t{unixTime} * 10000000LL + kEpochOffset;
  FILETIME utc;
  utc.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFF);
  utc.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  SYSTEMTIME utcTime;
  SYSTEMTIME local;
  if (!FileTimeToSystemTime(&utc, &utcTime) || !SystemTimeToTzSpecificLocalTime(nullptr, &utcTime, &local)) return false;
  return IsNotifySlot(setting, local.wDayOfWeek, local.wHour, local.wMinute);
}

}  // namespace QuorvelLogger
