// Reads protocol fields from a received message. Every read checks the bytes that remain, so a
// field that is missing or cut short is a false answer, never a read past the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Quorvel::CredentialProviderUICommand {

class CMessageReader {
 public:
  explicit CMessageReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  bool ReadU32(std::uint32_t& v);
  bool ReadI32(std::int32_t& v);
  bool ReadI64(std::int64_t& v);

  // A u32 byte count and that many bytes of UTF-16LE. The count must fit in what remains and
  // be even: half a code unit is malformed. `String` is any string of char16_t with resize.
  template <class String>
  bool ReadWString(String& out) {
    out.resize(0);
    std::uint32_t length = 0;
    if (!ReadU32(length)) return false;
    if (length % 2 != 0 || length > Remaining()) return false;
    out.resize(length / 2);
    for (std::size_t i = 0; i < length / 2; ++i) {
      out.data()[i] = static_cast<char16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
      m_pos += 2;
    }
    return true;
  }

  std::size_t Remaining() const { return m_bytes.size() - m_pos; }
  bool AtEnd() const { return Remaining() == 0; }
  // What has not been read yet; the reader then stands at the end.
  std::span<const std::uint8_t> TakeRest();

 private:
  bool ReadLittleEndian(std::uint64_t& v, std::size_t bytes);

  std::span<const std::uint8_t> m_bytes;
  std::size_t m_pos = 0;
};

}  // namespace Quorvel::CredentialProviderUICommand
