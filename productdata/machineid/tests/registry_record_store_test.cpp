// Under Wine: a machine record planted in the 64-bit registry view is read by the 32-bit and the
// 64-bit build alike.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "foundation/envelope/seal.h"
#include "foundation/io/container_writer.h"
#include "foundation/secure/random.h"
#include "productdata/machineid/machine_id_io.h"
#include "productdata/machineid/registry_record_store.h"

namespace {

using namespace Quorvel::MachineID;
using Bytes = Secure::STL::ByteVector;

// Unique to this program and its bitness: the test programs share one registry.
const std::string kTestRoot = std::string("SOFTWARE\\ProductTests\\machineid_registry_") + (sizeof(void*) == 8 ? "64" : "32");

void Plant(const std::string& path, const char* value, const Bytes& bytes) {
  HKEY key = nullptr;
  ASSERT_EQ(::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE | KEY_WOW64_64KEY, nullptr, &key,
                              nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(::RegSetValueExA(key, value, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())), ERROR_SUCCESS);
  ::RegCloseKey(key);
}

class RegistryRecordStore : public ::testing::Test {
 protected:
  // RegDeleteTree works on the caller's view; the 64-bit tree is removed through a 64-bit handle.
  static void RemoveTree() {
    HKEY root = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ProductTests", 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, &root) == ERROR_SUCCESS) {
      ::RegDeleteTreeA(root, kTestRoot.substr(std::string("SOFTWARE\\ProductTests\\").size()).c_str());
      ::RegCloseKey(root);
    }
  }
  ~RegistryRecordStore() override { RemoveTree(); }

  const RegistryPlace record{kTestRoot + "\\Record", "{2E6009EE-361C-4b9b-8C06-407642786A9A}"};
  const RegistryPlace sealingKey{kTestRoot + "\\Security", "MachineRecordKey"};
};

TEST_F(RegistryRecordStore, PlantedRecordIsReadFromTheSixtyFourBitView) {
  Bytes key(16);
  Secure::GenerateRandom(key.data(), key.size());
  CData planted;
  planted.words = {1, 2, 3, 4, 0xFFFF, 0x8000, 7, 8};
  Bytes payload;
  {
    Object::CObject<CSerializer> serializer(new CSerializer(&planted));
    serializer->Output().Reset(new IO::CStreamWriterSTLContainerImpl<Bytes>(&payload));
    serializer->Serialize();
  }
  Plant(sealingKey.keyPath, sealingKey.valueName.c_str(), key);
  Plant(record.keyPath, record.valueName.c_str(), IO::EncryptHash::Seal(key, payload));

  CRegistryRecordStore store(record, sealingKey);
  CData read;
  ASSERT_EQ(CManager(store).Read(read), 1);
  EXPECT_EQ(read, planted);

  if (sizeof(void*) == 4) {
    // Without the 64-bit view a 32-bit process would have looked elsewhere.
    HKEY redirected = nullptr;
    EXPECT_NE(::RegOpenKeyExA(HKEY_LOCAL_MACHINE, record.keyPath.c_str(), 0, KEY_READ, &redirected), ERROR_SUCCESS);
    if (redirected != nullptr) ::RegCloseKey(redirected);
  }
}

TEST_F(RegistryRecordStore, MissingSealingKeyOrRecordFailsTheRead) {
  CData read;
  CRegistryRecordStore nothing(record, sealingKey);
  EXPECT_EQ(CManager(nothing).Read(read), 0);
  Bytes value;
  try {
    ReadBinaryValue64(record, value);
    ADD_FAILURE() << "read";
  } catch (long error) {
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
  }
  // A value of another type reads as nothing.
  HKEY key = nullptr;
  ASSERT_EQ(::RegCreateKeyExA(HKEY_LOCAL_MACHINE, record.keyPath.c_str(), 0, nullptr, 0, KEY_WRITE | KEY_WOW64_64KEY, nullptr,
                              &key, nullptr),
            ERROR_SUCCESS);
  ::RegSetValueExA(key, record.valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>("text"), 5);
  ::RegCloseKey(key);
  value.assign(3, 7);
  ReadBinaryValue64(record, value);
  EXPECT_EQ(value.size(), 3u);
}

}  // namespace
