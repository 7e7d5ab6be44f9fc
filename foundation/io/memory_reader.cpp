#include "foundation/io/memory_reader.h"

#include <cstring>

namespace IO {

std::uint32_t CStreamReaderMemoryImpl::Read(void* buffer, std::uint32_t length) {
  if (m_data == nullptr || m_position >= m_size || length == 0) {
    return 0;
  }
  const std::uint64_t left = m_size - m_position;
  const std::uint32_t count = left < length ? static_cast<std::uint32_t>(left) : length;
  std::memcpy(buffer, m_data + m_position, count);
  m_position += count;
  return count;
}

}  // namespace IO
