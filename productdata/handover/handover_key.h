// The sealing key of a hand-over file. With a machine record it is the record's data-file key;
// without one it is the key shared with the program that writes the files, which the installer
// provisions as a protected setting (never a constant of this code).
#pragma once

#include "foundation/secure/wiping_containers.h"
#include "productdata/machineid/machine_id.h"

namespace Quorvel::InstallSetting {

// Beside the machine record's sealing key, under the same protected registry key.
inline constexpr char kHandOverKeyValue[] = "HandOverKey";

class IFallbackKeySource {
 public:
  virtual ~IFallbackKeySource() = default;
  // Throws when the key is missing or is not 16 bytes.
  virtual Secure::STL::ByteVector Read() = 0;
};

// The registry's on Windows (64-bit view); off Windows there is none and Read throws.
IFallbackKeySource& SystemFallbackKeySource();

// Throws Quorvel::CException 0x80000000 when no machine record is given and the fallback key
// cannot be had.
Secure::STL::ByteVector HandOverKey(const MachineID::CData* machine, IFallbackKeySource& fallback);

}  // namespace Quorvel::InstallSetting
