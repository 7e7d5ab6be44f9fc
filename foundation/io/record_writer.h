// Writing the shared byte conventions (see record_reader.h). Every field is one Write; a writer
// that takes fewer bytes than it is given throws CShortWriteException.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

#include "foundation/io/stream.h"
#include "foundation/io/stream_errors.h"

namespace IO {

class CRecordWriter {
 public:
  explicit CRecordWriter(IStreamWriter& output) : m_output(output) {}

  void WriteUInt8(std::uint8_t value) { WriteBytes(&value, sizeof value); }
  void WriteUInt16(std::uint16_t value) { WriteBytes(&value, sizeof value); }
  void WriteUInt32(std::uint32_t value) { WriteBytes(&value, sizeof value); }
  void WriteInt32(std::int32_t value) { WriteBytes(&value, sizeof value); }
  void WriteUInt64(std::uint64_t value) { WriteBytes(&value, sizeof value); }
  void WriteInt64(std::int64_t value) { WriteBytes(&value, sizeof value); }

  // Raw bytes, no count. More than 4 GiB - 1 throws std::length_error.
  void WriteBytes(const void* bytes, std::size_t length);

  // A 32-bit byte count and the bytes.
  void WriteByteString(const void* bytes, std::size_t length);
  void WriteByteString(std::string_view bytes) { WriteByteString(bytes.data(), bytes.size()); }

  // A 32-bit byte count (twice the code units) and the UTF-16LE code units.
  void WriteWideString(const char16_t* units, std::size_t count);
  void WriteWideString(std::u16string_view text) { WriteWideString(text.data(), text.size()); }
  // For the wiping string types, without a temporary copy.
  template <class WideString>
  void WriteWideStringOf(const WideString& text) {
    WriteWideString(text.data(), text.size());
  }

 private:
  IStreamWriter& m_output;
};

}  // namespace IO
