// Reading the byte conventions that every record of the system shares: little-endian integers
// of natural width, byte strings and UTF-16 strings behind a 32-bit byte count. Short or
// malformed data throws CMalformedRecordException, which each record's owner maps to its own
// error.
//
// Lengths come from the data, so nothing is allocated from them up front: a stream cannot say
// how much remains, and a forged count must end as a short read, not as a huge allocation.
// Long fields therefore grow their target in chunks of kChunkSize as the bytes arrive.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "foundation/io/stream.h"
#include "foundation/io/stream_errors.h"

namespace IO {

static_assert(std::endian::native == std::endian::little, "records are read in memory order");

class CRecordReader {
 public:
  static constexpr std::uint32_t kChunkSize = 4096;

  explicit CRecordReader(IStreamReader& input) : m_input(input) {}

  std::uint8_t ReadUInt8() { return ReadValue<std::uint8_t>(); }
  std::uint16_t ReadUInt16() { return ReadValue<std::uint16_t>(); }
  std::uint32_t ReadUInt32() { return ReadValue<std::uint32_t>(); }
  std::int32_t ReadInt32() { return ReadValue<std::int32_t>(); }
  std::uint64_t ReadUInt64() { return ReadValue<std::uint64_t>(); }
  std::int64_t ReadInt64() { return ReadValue<std::int64_t>(); }

  // Exactly `length` bytes or malformed.
  void ReadExact(void* buffer, std::uint32_t length);

  // Appends exactly `count` bytes to `out` (a byte container), growing it chunk by chunk.
  template <class ByteContainer>
  void AppendBytes(ByteContainer& out, std::uint32_t count) {
    static_assert(sizeof(typename ByteContainer::value_type) == 1);
    AppendUnits(out, count);
  }

  // A 32-bit byte count and that many bytes (multibyte text in code page 932, or raw bytes).
  template <class ByteContainer>
  void ReadByteStringInto(ByteContainer& out) {
    out.clear();
    AppendBytes(out, ReadUInt32());
  }
  std::string ReadByteString() {
    std::string text;
    ReadByteStringInto(text);
    return text;
  }

  // A 32-bit byte count and UTF-16LE code units; an odd count is malformed.
  template <class WideString>
  void ReadWideStringInto(WideString& out) {
    static_assert(sizeof(typename WideString::value_type) == 2);
    out.clear();
    const std::uint32_t bytes = ReadUInt32();
    if (bytes % 2 != 0) {
      Malformed();
    }
    AppendUnits(out, bytes);
  }
  std::u16string ReadWideString() {
    std::u16string text;
    ReadWideStringInto(text);
    return text;
  }

  // The end-of-record rule: one more byte arriving makes the record malformed.
  void ExpectEnd();

  IStreamReader& Input() { return m_input; }
  [[noreturn]] void Malformed();

 private:
  template <class T>
  T ReadValue() {
    T value{};
    ReadExact(&value, sizeof value);
    return value;
  }

  // `bytes` is a whole number of the container's units.
  template <class Container>
  void AppendUnits(Container& out, std::uint32_t bytes) {
    constexpr std::size_t unit = sizeof(typename Container::value_type);
    while (bytes > 0) {
      const std::uint32_t chunk = bytes < kChunkSize ? bytes : kChunkSize;
      const std::size_t old = out.size();
      out.resize(old + chunk / unit);
      ReadExact(reinterpret_cast<unsigned char*>(out.data() + old), chunk);
      bytes -= chunk;
    }
  }

  IStreamReader& m_input;
};

}  // namespace IO
