/*
 * Turns a record into the text the host shows in its list or exports as a CSV row. Both entry
 * points check the record's GUID, map its kind to a text id, fetch the text from the given source
 * and copy it into the host's buffer. They return the full text length, which can exceed what was
 * copied.
 */
#include "loggerplugin/core/record_texts.h"

#include <cstring>

#include "loggerplugin/core/csv_row.h"
#include "loggerplugin/core/plugin_identity.h"

namespace QuorvelLogger {

namespace {

// Fills exactly size bytes: shorter text is padded with zeros, while text of size bytes or more is
// cut and gets no terminator.
void CopyLikeStrncpy(const std::string& text, char* buffer, uint32_t size) {
  const size_t copied = text.size() < size ? text.size() : size;
  std::memcpy(buffer, text.data(), copied);
  if (copied < size) std::memset(buffer + copied, 0, size - copied);
}

}  // namespace

bool IsOwnRecord(const RecordView& record) { return record.guid == kPluginGuid && record.size == 4; }

int ListTextId(int32_t kind) {
  switch (kind) {
    case kLogLock: return kTextListLock;
    case kLogUnlock: return kTextListUnlock;
    case kLogChangeSetting: return kTextListChangeSetting;
    case kLogAlarm: return kTextListAlarm;
    default: return 0;
  }
}

int KindNameId(int32_t kind) {
  switch (kind) {
    case kLogLock: return kTextNameLock;
    case kLogUnlock: return kTextNameUnlock;
    case kLogChangeSetting: return kTextNameChangeSetting;
    case kLogAlarm: return kTextNameAlarm;
    default: return 0;
  }
}

uint32_t ListViewText(const RecordView& record, int32_t column, char* buffer, uint32_t size, const ITextSource& texts) {
  if (buffer == nullptr || !IsOwnRecord(record) || !record.hasData) return 0;
  if (column != 0) {
    std::memset(buffer, 0, size);
    return 0;
  }
  const int id = ListTextId(record.kind);
  const std::string text = id == 0 ? std::string() : texts.Text(id);
  // An unknown kind or missing text returns 0 with the buffer left as it was, unlike the other
  // columns, which are zeroed.
  if (text.empty()) return 0;
  CopyLikeStrncpy(text, buffer, size);
  return static_cast<uint32_t>(text.size());
}

uint32_t CsvText(const RecordView& record, int32_t index, char* buffer, uint32_t size, const ITextSource& texts) {
  // Another plug-in's record leaves the buffer untouched; an own record that cannot be shown
  // clears it below.
  if (buffer == nullptr || record.guid != kPluginGuid) return 0;
  if (index != 0 || record.size != 4 || !record.hasData) {
    std::memset(buffer, 0, size);
    return 0;
  }
  const int id = KindNameId(record.kind);
  CCsvRow row;
  row.AddField(id == 0 ? std::string() : texts.Text(id));
  // Nine empty fields make ten columns, so a name of 4 plain characters gives a row of 13.
  for (int i = 0; i < 9; ++i) row.AddField("");
  CopyLikeStrncpy(row.Text(), buffer, size);
  return static_cast<uint32_t>(row.Text().size());
}

std::string WithKindName(const std::string& message, const std::string& kindName) {
  std::string out = message;
  // Plain replacement of the first %s only, so other percent signs in the message stay literal.
  const size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, kindName);
  return out;
}

}  // namespace QuorvelLogger
