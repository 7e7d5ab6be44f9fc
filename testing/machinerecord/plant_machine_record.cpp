#include "testing/machinerecord/plant_machine_record.h"

#include <windows.h>

#include "foundation/io/container_writer.h"
#include "foundation/secure/random.h"
#include "foundation/secure/wiping_containers.h"
#include "framework/handle.h"
#include "productdata/machineid/key_setting.h"
#include "foundation/envelope/seal.h"

namespace Testing {
namespace {

using Bytes = Secure::STL::ByteVector;

bool SetValue64(const char* path, const char* name, const Bytes& bytes) {
  Framework::CRegKey key;
  if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_WRITE | KEY_WOW64_64KEY, nullptr, key.Put(),
                        nullptr) != ERROR_SUCCESS)
    return false;
  return ::RegSetValueExA(key.Get(), name, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())) ==
         ERROR_SUCCESS;
}

void DeleteValue64(const char* path, const char* name) {
  Framework::CRegKey key;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, key.Put()) != ERROR_SUCCESS) return;
  ::RegDeleteValueA(key.Get(), name);
}

}  // namespace

bool PlantMachineRecord(const Quorvel::MachineID::CData& record) {
  Bytes key(Quorvel::MachineID::kSealingKeySize);
  Secure::GenerateRandom(key.data(), key.size());
  Quorvel::MachineID::CData copy = record;
  Bytes payload;
  {
    Object::CObject<Quorvel::MachineID::CSerializer> serializer(new Quorvel::MachineID::CSerializer(&copy));
    serializer->Output().Reset(new IO::CStreamWriterSTLContainerImpl<Bytes>(&payload));
    serializer->Serialize();
  }
  return SetValue64(Quorvel::MachineID::kSecurityKeyPath, Quorvel::MachineID::kMachineRecordKeyValue, key) &&
         SetValue64(Quorvel::MachineID::kRecordKeyPath, Quorvel::MachineID::kRecordValue,
                    IO::EncryptHash::Seal(key, payload));
}

void RemoveMachineRecord() {
  DeleteValue64(Quorvel::MachineID::kSecurityKeyPath, Quorvel::MachineID::kMachineRecordKeyValue);
  DeleteValue64(Quorvel::MachineID::kRecordKeyPath, Quorvel::MachineID::kRecordValue);
}

}  // namespace Testing
