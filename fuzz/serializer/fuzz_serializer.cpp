// The record reader over fuzzed bytes: the first bytes are a program of field reads, the rest the
// record. Every read either succeeds or throws the malformed-record error, never more; whatever
// was read, written back with the record writer, gives exactly the bytes that were consumed.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/io/container_writer.h"
#include "foundation/io/memory_reader.h"
#include "foundation/io/record_reader.h"
#include "foundation/io/record_writer.h"
#include "foundation/secure/wiping_containers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  const std::size_t programSize = data[0] % 16;
  if (size < 1 + programSize) {
    return 0;
  }
  const std::uint8_t* program = data + 1;
  const std::uint8_t* record = program + programSize;
  const std::size_t recordSize = size - 1 - programSize;

  IO::CStreamReaderMemoryImpl stream(record, recordSize);
  IO::CRecordReader reader(stream);
  std::vector<unsigned char> echoed;
  IO::CStreamWriterSTLContainerImpl<std::vector<unsigned char>> sink(&echoed);
  IO::CRecordWriter writer(sink);
  bool endChecked = false;
  try {
    for (std::size_t i = 0; i < programSize; ++i) {
      switch (program[i] % 8) {
        case 0: writer.WriteUInt8(reader.ReadUInt8()); break;
        case 1: writer.WriteUInt16(reader.ReadUInt16()); break;
        case 2: writer.WriteUInt32(reader.ReadUInt32()); break;
        case 3: writer.WriteInt64(reader.ReadInt64()); break;
        case 4: writer.WriteByteString(reader.ReadByteString()); break;
        case 5: writer.WriteWideString(reader.ReadWideString()); break;
        case 6: {
          Secure::STL::WString secret;
          reader.ReadWideStringInto(secret);
          writer.WriteWideStringOf(secret);
          break;
        }
        case 7:
          reader.ExpectEnd();
          endChecked = true;
          break;
      }
      if (endChecked) break;
    }
  } catch (const IO::CMalformedRecordException&) {
    return 0;
  }
  if (echoed.size() > recordSize || (echoed.size() > 0 && std::memcmp(echoed.data(), record, echoed.size()) != 0)) {
    std::abort();
  }
  if (endChecked && echoed.size() != recordSize) {
    std::abort();
  }
  return 0;
}
