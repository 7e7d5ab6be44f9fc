#include "productdata/handover/handover_key.h"

#include "productdata/exceptions/exceptions.h"
#include "productdata/machineid/data_file_key.h"
#include "productdata/machineid/key_setting.h"

namespace Quorvel::InstallSetting {

Secure::STL::ByteVector HandOverKey(const MachineID::CData* machine, IFallbackKeySource& fallback) {
  if (machine != nullptr) {
    return MachineID::DataFileKey(*machine);
  }
  Secure::STL::ByteVector key;
  try {
    key = fallback.Read();
  } catch (...) {
    ThrowMalformed();
  }
  if (key.size() != MachineID::kSealingKeySize) {
    ThrowMalformed();
  }
  return key;
}

}  // namespace Quorvel::InstallSetting
