#include "productdata/protocol/message_reader.h"

namespace Quorvel::CredentialProviderUICommand {

bool CMessageReader::ReadLittleEndian(std::uint64_t& v, std::size_t bytes) {
  if (Remaining() < bytes) return false;
  v = 0;
  for (std::size_t i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(m_bytes[m_pos + i]) << (8 * i);
  m_pos += bytes;
  return true;
}

bool CMessageReader::ReadU32(std::uint32_t& v) {
  std::uint64_t raw = 0;
  if (!ReadLittleEndian(raw, 4)) return false;
  v = static_cast<std::uint32_t>(raw);
  return true;
}

bool CMessageReader::ReadI32(std::int32_t& v) {
  std::uint32_t raw = 0;
  if (!ReadU32(raw)) return false;
  v = static_cast<std::int32_t>(raw);
  return true;
}

bool CMessageReader::ReadI64(std::int64_t& v) {
  std::uint64_t raw = 0;
  if (!ReadLittleEndian(raw, 8)) return false;
  v = static_cast<std::int64_t>(raw);
  return true;
}

std::span<const std::uint8_t> CMessageReader::TakeRest() {
  auto rest = m_bytes.subspan(m_pos);
  m_pos = m_bytes.size();
  return rest;
}

}  // namespace Quorvel::CredentialProviderUICommand
