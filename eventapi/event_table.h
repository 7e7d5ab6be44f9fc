// The events the lock program sent to this library's window, kept until the client fetches
// them, and the layout of one event as the lock program sends it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace EventNotice {

// Both names are registered as window messages; every event payload begins with the
// announce name's 38 characters (no terminator), followed by the signed 32-bit kind.
inline constexpr char kAnnounceMessageName[] = "{62DDD11B-7C78-4A14-8C48-0E1D16A2707A}";
inline constexpr char kQueryMessageName[] = "{A5301E0C-A96A-4E60-87D8-B3238AC6C6DF}";
inline constexpr size_t kNameLength = 38;
inline constexpr size_t kMinimumPayloadSize = kNameLength + 4;

class CEventTable {
 public:
  // Stores the payload under the smallest id not in use and returns that id.
  uint32_t Insert(std::vector<uint8_t> payload);
  // Moves the payload out; false when the id is unknown.
  bool Take(uint32_t id, std::vector<uint8_t>& payload);
  size_t Size() const { return m_events.size(); }

 private:
  std::map<uint32_t, std::vector<uint8_t>> m_events;
};

// The kind of a payload. A payload that is too short or has a foreign prefix gives false and
// kind 0. The length is checked before any byte is read.
bool ReadEventKind(const uint8_t* payload, size_t size, int32_t& kind);

}  // namespace EventNotice
