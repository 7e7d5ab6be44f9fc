#include "foundation/io/record_reader.h"

#include "foundation/io/serializer.h"

namespace IO {

void CRecordReader::Malformed() { ThrowMalformedRecord(); }

void CRecordReader::ReadExact(void* buffer, std::uint32_t length) {
  auto* at = static_cast<unsigned char*>(buffer);
  while (length > 0) {
    const std::uint32_t delivered = m_input.Read(at, length);
    if (delivered == 0 || delivered > length) {
      Malformed();
    }
    at += delivered;
    length -= delivered;
  }
}

void CRecordReader::ExpectEnd() {
  if (!AtEndOfStream(m_input)) {
    Malformed();
  }
}

}  // namespace IO
