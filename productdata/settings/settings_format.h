// Parsers and serializers of the settings payload, versions 2 and 3. Version 3 is version 2's
// body under its own version word, followed by the network-share part.
#pragma once

#include <cstdint>

#include "foundation/io/serializer.h"
#include "productdata/settings/settings_data.h"

namespace Quorvel::Setting {

inline constexpr std::uint32_t kVersion2 = 0x00020000;
inline constexpr std::uint32_t kVersion3 = 0x00030000;

namespace V2 {

// Fills the record it is given. A wrong version word throws Setting::CException 0x10000; short or
// refused data throws Quorvel::CException 0x80000000, and what was read before stays in the record.
class CParser : public IO::CRecordParserT<CData> {
 public:
  using CRecordParserT::CRecordParserT;
  void Parse(bool expectEnd) override;
};

class CSerializer : public IO::CRecordSerializerT<CData> {
 public:
  enum _EXCEPTION { kNoRecordOrOutput = 1 };

  using CRecordSerializerT::CRecordSerializerT;
  void Serialize() override;
};

}  // namespace V2

namespace V3 {

class CParser : public IO::CRecordParserT<CData> {
 public:
  using CRecordParserT::CRecordParserT;
  void Parse(bool expectEnd) override;
};

class CSerializer : public IO::CRecordSerializerT<CData> {
 public:
  enum _EXCEPTION { kNoRecordOrOutput = 1 };

  using CRecordSerializerT::CRecordSerializerT;
  void Serialize() override;
};

}  // namespace V3

}  // namespace Quorvel::Setting
