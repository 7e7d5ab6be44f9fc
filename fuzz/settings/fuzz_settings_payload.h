// Feeds raw payload bytes to one settings parser, then writes whatever it read and parses that
// again: a record the parser accepted must survive its own serializer unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/io/container_writer.h"
#include "foundation/io/memory_reader.h"
#include "productdata/exceptions/exceptions.h"
#include "productdata/settings/settings_format.h"

namespace SettingsFuzz {

template <class Data, class Parser>
bool Parse(const std::uint8_t* data, std::size_t size, Data& record) {
  Object::CObject<Parser> parser(new Parser(&record));
  parser->Input().Reset(new IO::CStreamReaderMemoryImpl(data, size));
  try {
    parser->Parse(true);
    return true;
  } catch (const Quorvel::CException&) {
    return false;
  }
}

template <class Data, class Serializer>
std::vector<unsigned char> Serialize(const Data& record) {
  std::vector<unsigned char> bytes;
  Object::CObject<Serializer> serializer(new Serializer(&record));
  serializer->Output().Reset(new IO::CStreamWriterSTLContainerImpl<std::vector<unsigned char>>(&bytes));
  serializer->Serialize();
  return bytes;
}

template <class Data, class Parser, class Serializer>
void Run(const std::uint8_t* data, std::size_t size) {
  Data record;
  if (!Parse<Data, Parser>(data, size, record)) return;
  const std::vector<unsigned char> first = Serialize<Data, Serializer>(record);
  Data again;
  if (!Parse<Data, Parser>(first.data(), first.size(), again)) std::abort();
  if (Serialize<Data, Serializer>(again) != first) std::abort();
}

}  // namespace SettingsFuzz
