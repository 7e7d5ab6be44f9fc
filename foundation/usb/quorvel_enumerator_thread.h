// The enumerator thread the product runs: the product's walk over a vector of records.
#pragma once

#include <vector>

#include "foundation/usb/enumerator.h"
#include "foundation/usb/enumerator_thread.h"

namespace Quorvel::USB {

class CEnumeratorThread
    : public ::USB::CEnumeratorThread<Quorvel::USB::CEnumerator, std::vector<::USB::CEnumeratorData>> {
 public:
  using ::USB::CEnumeratorThread<Quorvel::USB::CEnumerator, std::vector<::USB::CEnumeratorData>>::CEnumeratorThread;
};

}  // namespace Quorvel::USB
