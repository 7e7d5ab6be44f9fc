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

class CSerializer : public IO::CRecordSerializerT<CData> {
 public:
  enum _EXCEPTION { kNoRecordOrStream = 1, kBadLength = 2 };

  using CRecordSerializerT::CRecordSerializerT;
  void Serialize() override;
};

// Throws its own _EXCEPTION, never the product exception: a record of 15 or 17 bytes is
// kBadLength.
class CParser : public IO::CRecordParserT<CData> {
 public:
  enum _EXCEPTION { kNoRecordOrStream = 1, kBadLength = 2 };

  using CRecordParserT::CRecordParserT;
  void Parse(bool expectEnd) override;
};

}  // namespace Quorvel::MachineID
