// Where the sealed machine record and its sealing key come from: the registry in the product,
// a fake in tests. Both reads throw the registry error code (a missing key or value is 2).
#pragma once

#include <cstdint>

#include "foundation/secure/wiping_containers.h"

namespace Quorvel::MachineID {

class IMachineRecordStore {
 public:
  virtual ~IMachineRecordStore() = default;
  // The whole sealed value; a value of another type or an empty one leaves `out` unchanged.
  virtual void ReadSealedRecord(Secure::STL::ByteVector& out) = 0;
  virtual void ReadSealingKey(Secure::STL::ByteVector& out) = 0;
};

}  // namespace Quorvel::MachineID
