// When the hand-over settings applied last were exported: a signed 64-bit count of seconds since
// 1970-01-01 UTC, zero meaning "never".
#pragma once

#include <cstdint>

namespace Quorvel::ExportTime {

class CData {
 public:
  virtual ~CData() = default;
  std::int64_t value = 0;
};

// The current time, behind a seam so that tests can set it.
class IClock {
 public:
  virtual ~IClock() = default;
  virtual std::int64_t Now() = 0;
};

// The run-time library's 64-bit time().
IClock& SystemClock();

class CGenerator {
 public:
  explicit CGenerator(CData* target, IClock& clock = SystemClock()) : m_target(target), m_clock(clock) {}

  // Stores the current time; 0 when bound to nothing.
  int Generate();

 private:
  CData* m_target;
  IClock& m_clock;
};

}  // namespace Quorvel::ExportTime
