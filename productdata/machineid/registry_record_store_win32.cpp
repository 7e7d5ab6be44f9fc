#include "productdata/machineid/registry_record_store.h"

#include "foundation/path/system_helpers.h"
#include "productdata/machineid/machine_id_io.h"

namespace Quorvel::MachineID {

namespace {

constexpr char kProductKeyPath[] = "SOFTWARE\\{0527A353-82F7-46b7-B423-DCD5B67AB0C3}";

int ViewFlag() { return Path::IsWow64() ? 1 : 0; }

}  // namespace

CReaderWriter::CReaderWriter() : CBinaryRegistry(HKEY_LOCAL_MACHINE, kRecordKeyPath, kRecordValue) {
  Set64BitView(ViewFlag());
}

void CReaderWriter::Delete() { CBinaryRegistry::Delete(); }

void CReaderWriter::CreateKey() {
  Data::ReaderWriter::CreateRegistryKey(HKEY_LOCAL_MACHINE, kProductKeyPath, Get64BitView());
  CBinaryRegistry::CreateKey();
}

void ReadBinaryValue64(const RegistryPlace& place, Secure::STL::ByteVector& out) {
  Data::ReaderWriter::CBinaryRegistry value(HKEY_LOCAL_MACHINE, place.keyPath, place.valueName);
  value.Set64BitView(ViewFlag());
  value.Read(out);
}

CRegistryRecordStore::CRegistryRecordStore()
    : m_record{kRecordKeyPath, kRecordValue}, m_sealingKey{kSecurityKeyPath, kMachineRecordKeyValue}, m_productRecord(true) {}

CRegistryRecordStore::CRegistryRecordStore(RegistryPlace record, RegistryPlace sealingKey)
    : m_record(std::move(record)), m_sealingKey(std::move(sealingKey)), m_productRecord(false) {}

void CRegistryRecordStore::ReadSealedRecord(Secure::STL::ByteVector& out) {
  if (m_productRecord) {
    CReaderWriter().Read(out);
  } else {
    ReadBinaryValue64(m_record, out);
  }
}

void CRegistryRecordStore::ReadSealingKey(Secure::STL::ByteVector& out) { ReadBinaryValue64(m_sealingKey, out); }

IMachineRecordStore& SystemMachineRecordStore() {
  static CRegistryRecordStore store;
  return store;
}

}  // namespace Quorvel::MachineID
