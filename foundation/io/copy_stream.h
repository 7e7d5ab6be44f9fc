// Copying everything a reader delivers into a writer, chunk by chunk.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/io/stream.h"
#include "foundation/io/stream_errors.h"

namespace IO {

// Asks the reader for up to `chunkSize` bytes at a time until it delivers none. The scratch
// buffer is of the caller's container type, so a wiping container keeps secrets off the heap
// after the call. A writer that takes less than it is given throws CShortWriteException.
template <class Scratch = std::vector<unsigned char>>
void ReadStreamToWriter(IStreamReader& reader, IStreamWriter& writer, std::uint32_t chunkSize) {
  if (chunkSize == 0) {
    return;
  }
  Scratch scratch(chunkSize);
  for (;;) {
    const std::uint32_t delivered = reader.Read(scratch.data(), chunkSize);
    if (delivered == 0) {
      return;
    }
    if (delivered > chunkSize) {
      ThrowMalformedRecord();
    }
    if (writer.Write(scratch.data(), delivered) != delivered) {
      throw CShortWriteException();
    }
  }
}

}  // namespace IO
