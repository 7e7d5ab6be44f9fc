// INI parsing of untrusted settings files: parse, write back, and the write-back must parse
// to the same text again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "loggerplugin/core/ini_document.h"
#include "loggerplugin/core/settings_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  QuorvelLogger::CIniDocument document;
  document.Parse(text);
  const std::string once = document.ToText();
  QuorvelLogger::CIniDocument again;
  again.Parse(once);
  if (again.ToText() != once) std::abort();

  QuorvelLogger::CLogSetting setting;
  QuorvelLogger::ReadLoggerSettingText(text, 1, setting);
  QuorvelLogger::CNotificationSetting notification;
  QuorvelLogger::ReadNotificationText(text, notification);
  return 0;
}
