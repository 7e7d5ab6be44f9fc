#include "productdata/handover/handover_key.h"
#include "productdata/machineid/key_setting.h"
#include "productdata/machineid/registry_record_store.h"

namespace Quorvel::InstallSetting {

namespace {

class CRegistryFallbackKey : public IFallbackKeySource {
 public:
  Secure::STL::ByteVector Read() override {
    Secure::STL::ByteVector key;
    MachineID::ReadBinaryValue64({MachineID::kSecurityKeyPath, kHandOverKeyValue}, key);
    return key;
  }
};

}  // namespace

IFallbackKeySource& SystemFallbackKeySource() {
  static CRegistryFallbackKey source;
  return source;
}

}  // namespace Quorvel::InstallSetting
