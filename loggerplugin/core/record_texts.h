// What the host shows for a record of this plug-in: the list text, the CSV row and the texts
// of the exclusion question. The texts come from the plug-in's string table (code page 932).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "loggerplugin/core/log_settings.h"

namespace QuorvelLogger {

enum TextId : int {
  kTextCaption = 4,
  kTextListLock = 7,
  kTextListUnlock = 8,
  kTextListChangeSetting = 9,
  kTextListAlarm = 10,
  kTextSaveFailedLogger = 12,
  kTextSaveFailedNotification = 13,
  kTextDataFolder = 108,
  kTextNameLock = 109,
  kTextNameUnlock = 110,
  kTextExclusionQuestion = 111,
  kTextAlreadyExcluded = 112,
  kTextNameChangeSetting = 113,
  kTextNameAlarm = 114,
};

class ITextSource {
 public:
  virtual ~ITextSource() = default;
  // The empty text when the id is unknown.
  virtual std::string Text(int id) const = 0;
};

// A host record as the record exports see it, read from the host's 32-byte record.
struct RecordView {
  std::array<uint8_t, 16> guid{};
  uint32_t size = 0;
  bool hasData = false;  // the data pointer is not null
  int32_t kind = 0;      // read from the data only when hasData and size is 4
};

bool IsOwnRecord(const RecordView& record);

// 0 for a kind outside 1 to 4.
int ListTextId(int32_t kind);
int KindNameId(int32_t kind);

// Results are the full text length in bytes; the buffer gets at most size bytes, as strncpy
// copies. A null buffer gets nothing and the result is 0.
uint32_t ListViewText(const RecordView& record, int32_t column, char* buffer, uint32_t size, const ITextSource& texts);
uint32_t CsvText(const RecordView& record, int32_t index, char* buffer, uint32_t size, const ITextSource& texts);

// Replaces the first "%s" of a message with the kind name.
std::string WithKindName(const std::string& message, const std::string& kindName);

}  // namespace QuorvelLogger
