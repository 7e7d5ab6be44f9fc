// A stream writer that appends to a growable container of bytes (or of wider code units).
#pragma once

#include <cstdint>
#include <cstring>

#include "foundation/io/stream.h"

namespace IO {

template <class Container>
class CStreamWriterSTLContainerImpl : public Object::CObjectWindowsImpl<IStreamWriter> {
  using Unit = typename Container::value_type;
  static_assert(sizeof(Unit) == 1 || sizeof(Unit) == 2, "byte or UTF-16 containers only");

 public:
  CStreamWriterSTLContainerImpl() = default;
  explicit CStreamWriterSTLContainerImpl(Container* target) : m_target(target) {}

  void SetTarget(Container* target) { m_target = target; }
  Container* GetTarget() const { return m_target; }

  bool IsOpen() override { return m_target != nullptr; }

  // A container of wider units takes whole units only: a trailing odd byte is not written,
  // and the answer says so.
  std::uint32_t Write(const void* bytes, std::uint32_t length) override {
    if (m_target == nullptr || length == 0) {
      return 0;
    }
    const std::size_t units = length / sizeof(Unit);
    const std::size_t old = m_target->size();
    m_target->resize(old + units);
    std::memcpy(reinterpret_cast<unsigned char*>(m_target->data() + old), bytes, units * sizeof(Unit));
    return static_cast<std::uint32_t>(units * sizeof(Unit));
  }

 private:
  Container* m_target = nullptr;
};

}  // namespace IO
