// Appends protocol fields to a byte container: little-endian integers and length-prefixed
// UTF-16 strings. Secret payloads use a wiping container; the writer never copies elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace Quorvel::CredentialProviderUICommand {

template <class Container>
class CMessageWriterT {
 public:
  explicit CMessageWriterT(Container& out) : m_out(out) {}

  void WriteU32(std::uint32_t v) { WriteLittleEndian(v, 4); }
  void WriteI32(std::int32_t v) { WriteLittleEndian(static_cast<std::uint32_t>(v), 4); }
  void WriteI64(std::int64_t v) { WriteLittleEndian(static_cast<std::uint64_t>(v), 8); }

  void WriteBytes(const void* bytes, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    m_out.insert(m_out.end(), p, p + n);
  }

  // u32 byte count, then the UTF-16LE code units without terminator.
  void WriteWString(std::u16string_view text) {
    if (text.size() > 0x7FFFFFFFu / 2) throw std::length_error("wstring too long");
    WriteU32(static_cast<std::uint32_t>(text.size() * 2));
    for (char16_t c : text) WriteLittleEndian(static_cast<std::uint16_t>(c), 2);
  }

 private:
  void WriteLittleEndian(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) m_out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }

  Container& m_out;
};

}  // namespace Quorvel::CredentialProviderUICommand
