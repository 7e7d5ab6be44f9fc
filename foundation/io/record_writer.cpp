#include "foundation/io/record_writer.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace IO {

static_assert(std::endian::native == std::endian::little, "records are written in memory order");

namespace {

std::uint32_t CheckedLength(std::size_t length) {
  if (length > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("a record field must stay below 4 GiB");
  }
  return static_cast<std::uint32_t>(length);
}

}  // namespace

void CRecordWriter::WriteBytes(const void* bytes, std::size_t length) {
  const std::uint32_t count = CheckedLength(length);
  if (count == 0) {
    return;
  }
  if (m_output.Write(bytes, count) != count) {
    throw CShortWriteException();
  }
}

void CRecordWriter::WriteByteString(const void* bytes, std::size_t length) {
  WriteUInt32(CheckedLength(length));
  WriteBytes(bytes, length);
}

void CRecordWriter::WriteWideString(const char16_t* units, std::size_t count) {
  if (count > std::numeric_limits<std::uint32_t>::max() / 2) {
    throw std::length_error("a record field must stay below 4 GiB");
  }
  WriteUInt32(static_cast<std::uint32_t>(count * 2));
  WriteBytes(units, count * 2);
}

}  // namespace IO
