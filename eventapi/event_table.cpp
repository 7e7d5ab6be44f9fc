#include "eventapi/event_table.h"

#include <cstring>

namespace EventNotice {

uint32_t CEventTable::Insert(std::vector<uint8_t> payload) {
  uint32_t id = 0;
  for (const auto& entry : m_events) {
    if (entry.first != id) break;
    ++id;
  }
  m_events.emplace(id, std::move(payload));
  return id;
}

bool CEventTable::Take(uint32_t id, std::vector<uint8_t>& payload) {
  auto it = m_events.find(id);
  if (it == m_events.end()) return false;
  payload = std::move(it->second);
  m_events.erase(it);
  return true;
}

bool ReadEventKind(const uint8_t* payload, size_t size, int32_t& kind) {
  kind = 0;
  if (payload == nullptr || size < kMinimumPayloadSize) return false;
  if (std::memcmp(payload, kAnnounceMessageName, kNameLength) != 0) return false;
  const uint8_t* raw = payload + kNameLength;
  const uint32_t value = uint32_t{raw[0]} | uint32_t{raw[1]} << 8 | uint32_t{raw[2]} << 16 | uint32_t{raw[3]} << 24;
  std::memcpy(&kind, &value, sizeof kind);
  return true;
}

}  // namespace EventNotice
