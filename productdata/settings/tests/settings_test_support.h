// Building and reading settings records in tests.
#pragma once

#include <string>
#include <vector>

#include "foundation/io/container_writer.h"
#include "foundation/io/memory_reader.h"
#include "productdata/settings/settings_format.h"

namespace SettingsTest {

template <class Parser, class Data>
void ParseBytes(const std::vector<unsigned char>& bytes, Data& data, bool expectEnd = true) {
  Object::CObject<Parser> parser(new Parser(&data));
  parser->Input().Reset(new IO::CStreamReaderMemoryImpl(bytes.data(), bytes.size()));
  parser->Parse(expectEnd);
}

template <class Serializer, class Data>
std::vector<unsigned char> SerializeBytes(const Data& data) {
  std::vector<unsigned char> bytes;
  Object::CObject<Serializer> serializer(new Serializer(&data));
  serializer->Output().Reset(new IO::CStreamWriterSTLContainerImpl<std::vector<unsigned char>>(&bytes));
  serializer->Serialize();
  return bytes;
}

inline CUsbInfoData Id(std::uint16_t vendor, std::uint16_t product, const std::string& serial) {
  return CUsbInfoData(vendor, product, serial);
}

inline Quorvel::Setting::V2::CKeyData Entry(std::vector<CUsbInfoData> ids, std::int32_t kind = 1) {
  Quorvel::Setting::V2::CKeyData entry;
  entry.kind = kind;
  for (const CUsbInfoData& id : ids) entry.keys.AddTail(id);
  return entry;
}

inline std::string PasswordOf(const Quorvel::Setting::V2::CKeyData& entry) {
  Secure::STL::WString password;
  entry.signIn.password.Get(password);
  return std::string(password.begin(), password.end());
}

// The record that make_golden.py calls "known".
void FillKnown(Quorvel::Setting::V3::CData& data);

}  // namespace SettingsTest
