#include "productdata/importtime/export_time.h"

#include <ctime>

namespace Quorvel::ExportTime {

namespace {

class CSystemClock : public IClock {
 public:
  std::int64_t Now() override { return static_cast<std::int64_t>(std::time(nullptr)); }
};

}  // namespace

IClock& SystemClock() {
  static CSystemClock clock;
  return clock;
}

int CGenerator::Generate() {
  if (m_target == nullptr) {
    return 0;
  }
  m_target->value = m_clock.Now();
  return 1;
}

}  // namespace Quorvel::ExportTime
