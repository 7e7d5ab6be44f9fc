#include "foundation/io/serializer.h"

#include "foundation/io/memory_reader.h"

namespace IO {

void ParseWholeBuffer(CDeserializerStreamReaderImpl& parser, const void* data, std::uint64_t size) {
  parser.Input().Reset(new CStreamReaderMemoryImpl(data, size));
  try {
    parser.Parse(true);
  } catch (...) {
    parser.Input().Reset();
    throw;
  }
  parser.Input().Reset();
}

bool AtEndOfStream(IStreamReader& reader) {
  unsigned char byte = 0;
  return reader.Read(&byte, 1) == 0;
}

}  // namespace IO
