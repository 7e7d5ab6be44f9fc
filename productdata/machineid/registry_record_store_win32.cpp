#include <windows.h>

#include "framework/handle.h"
#include "productdata/machineid/machine_id_io.h"
#include "productdata/machineid/registry_record_store.h"

namespace Quorvel::MachineID {

void ReadBinaryValue64(const RegistryPlace& place, Secure::STL::ByteVector& out) {
  Framework::CRegKey key;
  // Without the 64-bit view a 32-bit process would be redirected to a different key.
  LONG result = ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, place.keyPath.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, key.Put());
  if (result != ERROR_SUCCESS) {
    throw static_cast<long>(result);
  }
  DWORD type = 0;
  DWORD size = 0;
  result = ::RegQueryValueExA(key.Get(), place.valueName.c_str(), nullptr, &type, nullptr, &size);
  if (result != ERROR_SUCCESS) {
    throw static_cast<long>(result);
  }
  if (size == 0 || type != REG_BINARY) {
    return;
  }
  Secure::STL::ByteVector bytes(size);
  result = ::RegQueryValueExA(key.Get(), place.valueName.c_str(), nullptr, &type, bytes.data(), &size);
  if (result != ERROR_SUCCESS) {
    throw static_cast<long>(result);
  }
  if (type != REG_BINARY) {
    return;
  }
  bytes.resize(size);
  out.swap(bytes);
}

CRegistryRecordStore::CRegistryRecordStore()
    : m_record{kRecordKeyPath, kRecordValue}, m_sealingKey{kSecurityKeyPath, kMachineRecordKeyValue} {}

void CRegistryRecordStore::ReadSealedRecord(Secure::STL::ByteVector& out) { ReadBinaryValue64(m_record, out); }

void CRegistryRecordStore::ReadSealingKey(Secure::STL::ByteVector& out) { ReadBinaryValue64(m_sealingKey, out); }

IMachineRecordStore& SystemMachineRecordStore() {
  static CRegistryRecordStore store;
  return store;
}

}  // namespace Quorvel::MachineID
