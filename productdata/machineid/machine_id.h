// The machine record: sixteen bytes that identify the installation. Hashed, it keys every data
// file; the hand-over files carry a copy that must equal the local one.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/io/serializer.h"

namespace Quorvel::MachineID {

inline constexpr std::uint32_t kSerializedSize = 16;

class CData {
 public:
  virtual ~CData() = default;

  bool operator==(const CData& other) const { return words == other.words; }
  bool operator!=(const CData& other) const { return !(*this == other); }

  std::array<std::uint16_t, 8> words{};
};

class CSerializer : public Object::CObjectWindowsImpl<IO::CSerializerStreamWriterImpl> {
 public:
  enum _EXCEPTION { kNoRecordOrStream = 1, kBadLength = 2 };

  explicit CSerializer(const CData* data) : m_data(data) {}
  void Serialize() override;

 private:
  const CData* m_data;
};

// Throws its own _EXCEPTION, never the product exception: a record of 15 or 17 bytes is
// kBadLength.
class CParser : public Object::CObjectWindowsImpl<IO::CDeserializerStreamReaderImpl> {
 public:
  enum _EXCEPTION { kNoRecordOrStream = 1, kBadLength = 2 };

  explicit CParser(CData* data) : m_data(data) {}
  void Parse(bool expectEnd) override;

 private:
  CData* m_data;
};

}  // namespace Quorvel::MachineID
