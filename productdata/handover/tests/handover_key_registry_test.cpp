// Under Wine: without a machine record the hand-over file opens with the key provisioned as
// "HandOverKey" beside the machine record's sealing key, and with nothing when it is missing.
#include <gtest/gtest.h>
#include <windows.h>

#include "productdata/exceptions/exceptions.h"
#include "productdata/handover/handover_io.h"
#include "productdata/handover/handover_format.h"
#include "productdata/handover/tests/handover_test_support.h"
#include "productdata/machineid/key_setting.h"

namespace {

using namespace Quorvel::InstallSetting;

class HandOverKeyRegistry : public ::testing::Test {
 protected:
  void SetUp() override { Remove(); }
  void TearDown() override { Remove(); }

  static void Remove() {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, Quorvel::MachineID::kSecurityKeyPath, 0, KEY_SET_VALUE | KEY_WOW64_64KEY,
                        &key) == ERROR_SUCCESS) {
      ::RegDeleteValueA(key, kHandOverKeyValue);
      ::RegCloseKey(key);
    }
  }

  static void Provision(const Secure::STL::ByteVector& bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_LOCAL_MACHINE, Quorvel::MachineID::kSecurityKeyPath, 0, nullptr, 0,
                                KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegSetValueExA(key, kHandOverKeyValue, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    ::RegCloseKey(key);
  }

  static long ExportTimeOpenedWithoutMachineRecord() {
    V2::CData record;
    Object::CObject<V2::CParser> parser(new V2::CParser(&record));
    CIO(HandOverTest::GoldenPath("v2_standard.dat"), nullptr).Read(*parser);
    return static_cast<long>(record.exportTime.value);
  }
};

TEST_F(HandOverKeyRegistry, ProvisionedKeyOpensTheFile) {
  // The golden files are sealed under the test machine record's data-file key; provisioned as
  // the fallback key it must open them without any machine record.
  Provision(Quorvel::MachineID::DataFileKey(HandOverTest::LocalMachine()));
  EXPECT_EQ(ExportTimeOpenedWithoutMachineRecord(), 1234);
}

TEST_F(HandOverKeyRegistry, MissingOrShortKeyOpensNothing) {
  EXPECT_THROW(ExportTimeOpenedWithoutMachineRecord(), Quorvel::CException);
  Secure::STL::ByteVector shortKey = Quorvel::MachineID::DataFileKey(HandOverTest::LocalMachine());
  shortKey.pop_back();
  Provision(shortKey);
  EXPECT_THROW(ExportTimeOpenedWithoutMachineRecord(), Quorvel::CException);
}

}  // namespace
