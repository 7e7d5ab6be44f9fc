// The one-time sign-in parser; what it accepts serializes back to the same bytes, except that a
// kind-0 value carries no password.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/io/container_writer.h"
#include "foundation/io/memory_reader.h"
#include "productdata/signin/onetime_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Quorvel::SignIn::OneTimeAuth;
  V1::CData record;
  try {
    Object::CObject<V1::CParser> parser(new V1::CParser(&record));
    parser->Input().Reset(new IO::CStreamReaderMemoryImpl(data, size));
    parser->Parse(true);
  } catch (...) {
    return 0;
  }
  std::vector<unsigned char> out;
  Object::CObject<V1::CSerializer> serializer(new V1::CSerializer(&record));
  serializer->Output().Reset(new IO::CStreamWriterSTLContainerImpl<std::vector<unsigned char>>(&out));
  serializer->Serialize();
  if (record.valueKind != V1::kKeyListOnly && (out.size() != size || !std::equal(out.begin(), out.end(), data))) {
    std::abort();
  }
  return 0;
}
