// A stream reader over bytes that someone else owns.
#pragma once

#include <cstdint>

#include "foundation/io/stream.h"

namespace IO {

class CStreamReaderMemoryImpl : public Object::CObjectWindowsImpl<IStreamReader> {
 public:
  CStreamReaderMemoryImpl() = default;
  CStreamReaderMemoryImpl(const void* data, std::uint64_t size) : m_data(static_cast<const unsigned char*>(data)), m_size(size) {}

  // True while there is something left to read.
  bool IsOpen() override { return m_data != nullptr && m_position < m_size; }
  std::uint32_t Read(void* buffer, std::uint32_t length) override;

  // Points the reader at a new window, from its first byte.
  void Reset(const void* data, std::uint64_t size) {
    m_data = static_cast<const unsigned char*>(data);
    m_size = size;
    m_position = 0;
  }

  const unsigned char* Data() const { return m_data; }
  std::uint64_t Size() const { return m_size; }
  std::uint64_t Position() const { return m_position; }
  std::uint64_t Remaining() const { return m_position < m_size ? m_size - m_position : 0; }
  // The first unread byte.
  const unsigned char* Current() const { return m_data + m_position; }

 private:
  const unsigned char* m_data = nullptr;
  std::uint64_t m_position = 0;
  std::uint64_t m_size = 0;
};

}  // namespace IO
