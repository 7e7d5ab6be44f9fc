// The AES key of every data file: the MD5 digest of the serialized machine record. Built at each
// use, never stored.
#pragma once

#include "foundation/secure/wiping_containers.h"
#include "productdata/machineid/machine_id.h"

namespace Quorvel::MachineID {

Secure::STL::ByteVector DataFileKey(const CData& record);

}  // namespace Quorvel::MachineID
