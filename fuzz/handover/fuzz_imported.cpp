// The import time-stamp parser: it accepts exactly the 28-byte records of version 1, and what it
// accepts serializes back to the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/io/container_writer.h"
#include "foundation/io/memory_reader.h"
#include "productdata/importtime/imported_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Quorvel::ExportTime::ImportedV1;
  CData record;
  try {
    Object::CObject<CParser> parser(new CParser(&record));
    parser->Input().Reset(new IO::CStreamReaderMemoryImpl(data, size));
    parser->Parse(true);
  } catch (...) {
    return 0;
  }
  if (size != kRecordSize) std::abort();
  std::vector<unsigned char> out;
  Object::CObject<CSerializer> serializer(new CSerializer(&record));
  serializer->Output().Reset(new IO::CStreamWriterSTLContainerImpl<std::vector<unsigned char>>(&out));
  serializer->Serialize();
  if (out.size() != size || !std::equal(out.begin(), out.end(), data)) std::abort();
  return 0;
}
