// The one-time sign-in parser. What it accepts serializes back to the same bytes, except that a
// kind-0 value carries no password and a serial ends at its first NUL (both only make the record
// shorter); what it writes reads back to a record that writes the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/io/container_writer.h"
#include "foundation/io/memory_reader.h"
#include "productdata/signin/onetime_record.h"

namespace {

using namespace Quorvel::SignIn::OneTimeAuth;

bool Parse(const std::uint8_t* data, std::size_t size, V1::CData& record) {
  try {
    Object::CObject<V1::CParser> parser(new V1::CParser(&record));
    parser->Input().Reset(new IO::CStreamReaderMemoryImpl(data, size));
    parser->Parse(true);
    return true;
  } catch (...) {
    return false;
  }
}

std::vector<unsigned char> Serialize(const V1::CData& record) {
  std::vector<unsigned char> out;
  Object::CObject<V1::CSerializer> serializer(new V1::CSerializer(&record));
  serializer->Output().Reset(new IO::CStreamWriterSTLContainerImpl<std::vector<unsigned char>>(&out));
  serializer->Serialize();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  V1::CData record;
  if (!Parse(data, size, record)) {
    return 0;
  }
  const std::vector<unsigned char> out = Serialize(record);
  if (out.size() > size || (out.size() == size && !std::equal(out.begin(), out.end(), data))) {
    std::abort();
  }
  V1::CData again;
  if (!Parse(out.data(), out.size(), again) || Serialize(again) != out) {
    std::abort();
  }
  return 0;
}
