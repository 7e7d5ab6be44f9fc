// The opaque settings block the host exports and imports: version 0x00010000, the mode
// byte, in mode 1 the 336 schedule slots, then per kind log (and in mode 1 notify and
// screenShot), little-endian, no padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "loggerplugin/core/log_settings.h"

namespace QuorvelLogger::InstallSetting {

constexpr uint32_t kBlobVersion = 0x00010000;
constexpr size_t kBlobSizeWithoutSchedule = 21;
constexpr size_t kBlobSizeWithSchedule = 1397;

struct CContent {
  CLogSetting log;
  uint8_t mode = 0;
  CNotificationSetting notification;
};

class CSerializer {
 public:
  enum _Throw { NoContent = 1 };

  explicit CSerializer(const CContent* content) : m_content(content) {}
  // Appends the blob to out; throws _Throw. On a failure out holds what was written so far.
  void Write(std::vector<uint8_t>& out) const;

 private:
  const CContent* m_content;
};

class CParser {
 public:
  enum _Throw { NoContent = 1, Truncated = 2, BadVersion = 3 };

  explicit CParser(CContent* content) : m_content(content) {}
  // Reads [data, data + size) into the content; throws _Throw.
  void Read(const uint8_t* data, size_t size) const;

 private:
  CContent* m_content;
};

// The content starting state of a parse: every value 0, mode 0, every slot 0.
CContent EmptyContent();

// Applies an imported block to the plug-in's settings as the import export does, before the
// save. Returns false, changing nothing, for a block that is not one of the two valid sizes
// or does not parse.
bool ApplyImport(const uint8_t* data, size_t size, uint8_t pluginMode, CLogSetting& log,
                 CNotificationSetting& notification);

std::vector<uint8_t> ExportBlob(const CLogSetting& log, uint8_t pluginMode, const CNotificationSetting& notification);

}  // namespace QuorvelLogger::InstallSetting
