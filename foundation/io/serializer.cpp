#include "foundation/io/serializer.h"

namespace IO {

bool AtEndOfStream(IStreamReader& reader) {
  unsigned char byte = 0;
  return reader.Read(&byte, 1) == 0;
}

}  // namespace IO
