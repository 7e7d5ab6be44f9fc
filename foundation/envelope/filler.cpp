/*
 * Supplies the filler's seed from the system clock or a per-thread fixed value; each
 * CFixedSealClock restores the value it found, so they nest if destroyed in reverse order.
 */
#include "foundation/envelope/filler.h"

#include <ctime>

namespace IO::EncryptHash {

namespace {

thread_local std::optional<std::uint32_t> t_fixedSeconds;

}  // namespace

std::uint32_t SealClockSeconds() {
  if (t_fixedSeconds) {
    return *t_fixedSeconds;
  }
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::time(nullptr)));
}

CFixedSealClock::CFixedSealClock(std::uint32_t seconds) : m_previous(t_fixedSeconds) { t_fixedSeconds = seconds; }

CFixedSealClock::~CFixedSealClock() { t_fixedSeconds = m_previous; }

void CFixedSealClock::Set(std::uint32_t seconds) { t_fixedSeconds = seconds; }

}  // namespace IO::EncryptHash
