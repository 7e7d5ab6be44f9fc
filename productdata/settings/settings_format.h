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
class CParser : public Object::CObjectWindowsImpl<IO::CDeserializerStreamReaderImpl> {
 public:
  explicit CParser(CData* data) : m_data(data) {}
  void Parse(bool expectEnd) override;

 private:
  CData* m_data;
};

class CSerializer : public Object::CObjectWindowsImpl<IO::CSerializerStreamWriterImpl> {
 public:
  enum _EXCEPTION { kNoRecordOrOutput = 1 };

  explicit CSerializer(const CData* data) : m_data(data) {}
  void Serialize() override;

 private:
  const CData* m_data;
};

}  // namespace V2

namespace V3 {

class CParser : public Object::CObjectWindowsImpl<IO::CDeserializerStreamReaderImpl> {
 public:
  explicit CParser(CData* data) : m_data(data) {}
  void Parse(bool expectEnd) override;

 private:
  CData* m_data;
};

class CSerializer : public Object::CObjectWindowsImpl<IO::CSerializerStreamWriterImpl> {
 public:
  enum _EXCEPTION { kNoRecordOrOutput = 1 };

  explicit CSerializer(const CData* data) : m_data(data) {}
  void Serialize() override;

 private:
  const CData* m_data;
};

}  // namespace V3

}  // namespace Quorvel::Setting
