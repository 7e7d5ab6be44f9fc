// A point in time after which the provider turns to no further session agent. The password
// dialogs run inside the logon UI, whose owner gives a dialog thread only a bounded time to end
// before it terminates it; every wait on an agent is therefore cut to what is left.
#pragma once

#include <chrono>
#include <cstdint>

namespace Quorvel::CredentialProviderUICommand {

// Less than this left of a deadline is too little to turn to one more agent.
inline constexpr std::chrono::milliseconds kLeastExchangeTime{50};

class CDeadline {
 public:
  using Clock = std::chrono::steady_clock;

  // No limit.
  CDeadline() = default;
  static CDeadline After(std::chrono::milliseconds span) { return CDeadline(Clock::now() + span); }

  bool IsLimited() const { return m_limited; }
  // Whether less than `span` is left (or it has passed): too little for one more exchange. The
  // waits cut to the time left end by timers coarser than this clock, so they may return a
  // little before the deadline.
  bool HasLessThan(std::chrono::milliseconds span) const { return m_limited && Clock::now() + span >= m_at; }
  // The wait to use: `cap`, or the milliseconds left when that is less (0 once passed).
  std::uint32_t Cut(std::uint32_t cap) const {
    if (!m_limited) return cap;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_at - Clock::now()).count();
    if (left <= 0) return 0;
    return static_cast<std::uint64_t>(left) < cap ? static_cast<std::uint32_t>(left) : cap;
  }

 private:
  explicit CDeadline(Clock::time_point at) : m_at(at), m_limited(true) {}

  Clock::time_point m_at{};
  bool m_limited = false;
};

}  // namespace Quorvel::CredentialProviderUICommand
