// Parsers of the hand-over payload, versions 1 and 2. Version 2 is version 1's fields under its
// own version word, followed by the network share and the export time.
#pragma once

#include <cstdint>

#include "foundation/io/serializer.h"
#include "productdata/handover/handover_data.h"

namespace Quorvel::InstallSetting {

inline constexpr std::uint32_t kVersion1 = 0x00010000;
inline constexpr std::uint32_t kVersion2 = 0x00020000;

namespace V1 {

// A wrong version word throws InstallSetting::CException 0x20000; short data, bytes left with
// expectEnd, or keys that overlap across groups throw Quorvel::CException 0x80000000. The target
// is only changed when the whole payload parsed.
class CParser : public IO::CRecordParserT<CData> {
 public:
  using CRecordParserT::CRecordParserT;
  void Parse(bool expectEnd) override;
};

}  // namespace V1

namespace V2 {

class CParser : public IO::CRecordParserT<CData> {
 public:
  using CRecordParserT::CRecordParserT;
  void Parse(bool expectEnd) override;
};

}  // namespace V2

}  // namespace Quorvel::InstallSetting
