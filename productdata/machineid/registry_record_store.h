// The machine record and its sealing key in the registry of this PC. A 32-bit program on 64-bit
// Windows reads the 64-bit view, so that the 32-bit service and the 64-bit provider see the same
// values.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/registry/binary_registry.h"
#include "productdata/machineid/key_setting.h"
#include "productdata/machineid/machine_record_store.h"

namespace Quorvel::MachineID {

// The registry value of the machine record, in the 64-bit view under WOW64. Nothing in the system
// writes or deletes it; creating its key first makes sure the product key exists.
class CReaderWriter : public Data::ReaderWriter::CBinaryRegistry {
 public:
  CReaderWriter();
  void Delete() override;
  void CreateKey() override;
};

struct RegistryPlace {
  std::string keyPath;
  std::string valueName;
};

class CRegistryRecordStore : public IMachineRecordStore {
 public:
  // The product's places under HKEY_LOCAL_MACHINE.
  CRegistryRecordStore();
  // For tests: other places under HKEY_LOCAL_MACHINE, read the same way.
  CRegistryRecordStore(RegistryPlace record, RegistryPlace sealingKey);

  void ReadSealedRecord(Secure::STL::ByteVector& out) override;
  void ReadSealingKey(Secure::STL::ByteVector& out) override;

 private:
  RegistryPlace m_record;
  RegistryPlace m_sealingKey;
  bool m_productRecord;
};

// Reads one binary value of HKEY_LOCAL_MACHINE whole, 64-bit view under WOW64; throws the
// registry error code. A value of another type or an empty one leaves `out` unchanged.
void ReadBinaryValue64(const RegistryPlace& place, Secure::STL::ByteVector& out);

}  // namespace Quorvel::MachineID
