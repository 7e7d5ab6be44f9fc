// Wiping of the memory that COM hands over in CoTaskMemAlloc blocks (texts given to and taken
// from the logon user interface, packed credentials). Windows only.
#pragma once

#include <cstddef>
#include <utility>

namespace Secure {

// When text is not null: zero its characters, free it with CoTaskMemFree and set it to null.
void WipeCoTaskMemString(wchar_t*& text) noexcept;

// A CoTaskMemAlloc block that holds a secret: zeroed whole, then freed, when the owner lets it
// go. Release hands the block on without wiping it, to an owner that wipes it in turn.
class CWipingTaskMemory {
 public:
  CWipingTaskMemory() noexcept = default;
  CWipingTaskMemory(void* block, std::size_t bytes) noexcept : m_block(block), m_bytes(block != nullptr ? bytes : 0) {}
  CWipingTaskMemory(CWipingTaskMemory&& other) noexcept
      : m_block(std::exchange(other.m_block, nullptr)), m_bytes(std::exchange(other.m_bytes, 0)) {}
  CWipingTaskMemory& operator=(CWipingTaskMemory&& other) noexcept {
    if (this != &other) {
      Reset();
      m_block = std::exchange(other.m_block, nullptr);
      m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
  }
  CWipingTaskMemory(const CWipingTaskMemory&) = delete;
  CWipingTaskMemory& operator=(const CWipingTaskMemory&) = delete;
  ~CWipingTaskMemory() { Reset(); }

  void* Get() const noexcept { return m_block; }
  std::size_t Size() const noexcept { return m_bytes; }
  [[nodiscard]] void* Release() noexcept {
    m_bytes = 0;
    return std::exchange(m_block, nullptr);
  }
  void Reset() noexcept;

 private:
  void* m_block = nullptr;
  std::size_t m_bytes = 0;
};

}  // namespace Secure
