// The machine record and its sealing key in the registry of this PC, in the 64-bit view, so
// that the 32-bit service and the 64-bit provider read the same values.
#pragma once

#include <string>

#include "productdata/machineid/key_setting.h"
#include "productdata/machineid/machine_record_store.h"

namespace Quorvel::MachineID {

struct RegistryPlace {
  std::string keyPath;
  std::string valueName;
};

class CRegistryRecordStore : public IMachineRecordStore {
 public:
  // The product's places under HKEY_LOCAL_MACHINE.
  CRegistryRecordStore();
  CRegistryRecordStore(RegistryPlace record, RegistryPlace sealingKey)
      : m_record(std::move(record)), m_sealingKey(std::move(sealingKey)) {}

  void ReadSealedRecord(Secure::STL::ByteVector& out) override;
  void ReadSealingKey(Secure::STL::ByteVector& out) override;

 private:
  RegistryPlace m_record;
  RegistryPlace m_sealingKey;
};

// Reads one binary value whole; throws the registry error code. A value of another type or an
// empty one leaves `out` unchanged.
void ReadBinaryValue64(const RegistryPlace& place, Secure::STL::ByteVector& out);

}  // namespace Quorvel::MachineID
