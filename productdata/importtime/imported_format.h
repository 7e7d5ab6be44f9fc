// The payload of "Imported.dat": a version word and three time values, 28 bytes in all.
#pragma once

#include <cstdint>

#include "foundation/io/serializer.h"
#include "productdata/importtime/export_time.h"

namespace Quorvel::ExportTime::ImportedV1 {

inline constexpr std::uint32_t kVersion = 0x00010000;
inline constexpr std::uint32_t kRecordSize = 28;

class CData {
 public:
  virtual ~CData() = default;
  // Kept as read; this system never sets it.
  ExportTime::CData t1;
  // The export time of the hand-over file applied last, install or download.
  ExportTime::CData t2;
  // When the last download file was applied.
  ExportTime::CData t3;
};

// A wrong version word throws ExportTime::CException 0x30000; a short record, or a byte left with
// expectEnd, throws Quorvel::CException 0x80000000.
class CParser : public IO::CRecordParserT<CData> {
 public:
  using CRecordParserT::CRecordParserT;
  void Parse(bool expectEnd) override;
};

// Without a record or an output it throws Quorvel::CException 0x80000000.
class CSerializer : public IO::CRecordSerializerT<CData> {
 public:
  using CRecordSerializerT::CRecordSerializerT;
  void Serialize() override;
};

}  // namespace Quorvel::ExportTime::ImportedV1
