// The filler bytes at the start of every envelope's encrypted part, and the clock that seeds
// them. The generator is our own, with the constants of the C run-time's rand, so that every
// build and platform seals the same bytes for the same second; glibc's rand is a different
// generator and is shared by the whole process.
#pragma once

#include <cstdint>
#include <optional>

namespace IO::EncryptHash {

class CFillerGenerator {
 public:
  explicit CFillerGenerator(std::uint32_t seed) noexcept : m_state(seed) {}
  // A value of 0 to 0x7FFF.
  std::uint32_t Next() noexcept {
    m_state = m_state * 214013u + 2531011u;
    return (m_state >> 16) & 0x7FFFu;
  }

 private:
  std::uint32_t m_state;
};

// The calendar time in seconds, truncated to 32 bits, that seeds the filler: the system clock,
// unless a CFixedSealClock is alive on the calling thread.
std::uint32_t SealClockSeconds();

// Fixes the seal clock of the calling thread while it lives (tests of exact envelope bytes).
class CFixedSealClock {
 public:
  explicit CFixedSealClock(std::uint32_t seconds);
  ~CFixedSealClock();
  CFixedSealClock(const CFixedSealClock&) = delete;
  CFixedSealClock& operator=(const CFixedSealClock&) = delete;

  void Set(std::uint32_t seconds);

 private:
  std::optional<std::uint32_t> m_previous;
};

}  // namespace IO::EncryptHash
