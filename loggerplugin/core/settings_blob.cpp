#include "loggerplugin/core/settings_blob.h"

#include <cstring>

namespace QuorvelLogger::InstallSetting {

namespace {

void AppendU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void AppendI32(std::vector<uint8_t>& out, int32_t value) { AppendU32(out, static_cast<uint32_t>(value)); }

// Reads consume nothing when fewer bytes are left than asked for.
class CByteReader {
 public:
  CByteReader(const uint8_t* data, size_t size) : m_data(data), m_left(size) {}

  bool Read(void* out, size_t n) {
    if (n > m_left) return false;
    std::memcpy(out, m_data, n);
    m_data += n;
    m_left -= n;
    return true;
  }
  bool ReadU32(uint32_t& value) {
    uint8_t bytes[4];
    if (!Read(bytes, 4)) return false;
    value = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
    return true;
  }
  bool ReadI32(int32_t& value) {
    uint32_t raw = 0;
    if (!ReadU32(raw)) return false;
    value = static_cast<int32_t>(raw);
    return true;
  }
  size_t Left() const { return m_left; }

 private:
  const uint8_t* m_data;
  size_t m_left;
};

}  // namespace

void CSerializer::Write(std::vector<uint8_t>& out) const {
  if (m_content == nullptr) throw NoContent;
  AppendU32(out, kBlobVersion);
  out.push_back(m_content->mode);
  if (m_content->mode == 1) {
    for (int i = 0; i < CWeekSchedule::kSlotCount; ++i) AppendI32(out, m_content->notification.schedule.Slot(i));
  }
  for (int kind = kLogLock; kind <= kLogAlarm; ++kind) {
    const CLogItem& item = m_content->log.Item(kind);
    AppendI32(out, item.log);
    if (m_content->mode == 1) {
      AppendI32(out, item.notify);
      AppendI32(out, item.screenShot);
    }
  }
}

void CParser::Read(const uint8_t* data, size_t size) const {
  if (m_content == nullptr) throw NoContent;
  CByteReader reader(data, data == nullptr ? 0 : size);
  uint32_t version = 0;
  if (!reader.ReadU32(version) || version != kBlobVersion) throw BadVersion;
  if (!reader.Read(&m_content->mode, 1)) throw Truncated;
  if (m_content->mode == 1) {
    for (int i = 0; i < CWeekSchedule::kSlotCount; ++i) {
      if (!reader.ReadI32(m_content->notification.schedule.Slot(i))) throw Truncated;
    }
  } else {
    m_content->notification.schedule.SetAll(1);
  }
  for (int kind = kLogLock; kind <= kLogAlarm; ++kind) {
    CLogItem& item = m_content->log.Item(kind);
    if (!reader.ReadI32(item.log)) throw Truncated;
    if (m_content->mode == 1 && !(reader.ReadI32(item.notify) && reader.ReadI32(item.screenShot))) throw Truncated;
  }
  if (reader.Left() != 0) throw Truncated;
}

CContent EmptyContent() {
  CContent content;
  for (int kind = kLogLock; kind <= kLogAlarm; ++kind) content.log.Item(kind) = CLogItem{0, 0, 0};
  content.notification.schedule.SetAll(0);
  return content;
}

bool ApplyImport(const uint8_t* data, size_t size, uint8_t pluginMode, CLogSetting& log,
                 CNotificationSetting& notification) {
  if (data == nullptr || (size != kBlobSizeWithoutSchedule && size != kBlobSizeWithSchedule)) return false;
  const std::vector<uint8_t> copy(data, data + size);
  CContent content = EmptyContent();
  try {
    CParser(&content).Read(copy.data(), copy.size());
  } catch (...) {
    return false;
  }
  for (int kind = kLogLock; kind <= kLogAlarm; ++kind) log.Item(kind) = content.log.Item(kind);
  if (pluginMode == 1) {
    notification.schedule = content.notification.schedule;
  } else {
    notification.schedule.SetAll(1);
    for (int kind = kLogLock; kind <= kLogAlarm; ++kind) {
      log.Item(kind).notify = 0;
      log.Item(kind).screenShot = 0;
    }
  }
  return true;
}

std::vector<uint8_t> ExportBlob(const CLogSetting& log, uint8_t pluginMode, const CNotificationSetting& notification) {
  CContent content;
  content.log = log;
  content.mode = pluginMode;
  content.notification = notification;
  std::vector<uint8_t> blob;
  try {
    CSerializer(&content).Write(blob);
  } catch (...) {
    // A failed write leaves the blob as far as it got.
  }
  return blob;
}

}  // namespace QuorvelLogger::InstallSetting
