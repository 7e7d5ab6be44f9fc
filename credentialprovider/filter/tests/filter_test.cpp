// The filter as the logon UI uses it: made through the test build's class object on an
// apartment thread, over a machine record planted in the registry, a setting.dat in the real
// data folder and a scripted account list. One table: each settings fixture with each set of
// given allow flags, and the flags the filter leaves.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <fstream>
#include <string>
#include <vector>

#include "credentialprovider/interfaces/class_ids.h"
#include "credentialprovider/interfaces/credential_provider_interfaces.h"
#include "productdata/datafolder/folder_chain.h"
#include "productdata/datafolder/path_mgr.h"
#include "productdata/recordfile/encrypted_record_file.h"
#include "productdata/recordfile/file_system.h"
#include "productdata/settings/settings_format.h"
#include "productdata/settings/settings_manager.h"
#include "productdata/settings/tests/golden_files.h"
#include "testing/accountsfake/fake_account_api.h"
#include "testing/machinerecord/plant_machine_record.h"
#include "testing/providertestbuild/dll_under_test.h"

namespace {

using Quorvel::Setting::V2::CKeyData;
using Quorvel::Setting::V2::CKeySignInData;
using Quorvel::Setting::V3::CData;

// The machine record under which the settings golden files were sealed.
Quorvel::MachineID::CData TestMachine() {
  Quorvel::MachineID::CData record;
  record.words = {0x1234, 0xABCD, 0x0001, 0xFFFF, 0x8000, 0x0F0F, 0x5A5A, 0x0042};
  return record;
}

const char kKnownSid[] = "S-1-5-21-100-200-300-1001";
const CLSID kPasswordProvider = {0x60b78e88, 0xead8, 0x445c, {0x9c, 0xfd, 0x0b, 0x87, 0xf7, 0x4e, 0xa6, 0xcd}};
const CLSID kPinProvider = {0xd6886603, 0x9d2f, 0x4eb2, {0xb6, 0x67, 0x19, 0x71, 0x04, 0x1f, 0xa9, 0x6b}};

CKeyData KeyEntry(std::int32_t enabled, std::int32_t accountType, const std::string& sid) {
  CKeyData entry;
  entry.name = "key";
  entry.kind = CKeyData::kInUse;
  entry.keys.AddTail(CUsbInfoData(0x1111, 0x2222, "SERIAL"));
  entry.signIn.enabled = enabled;
  entry.signIn.accountType = accountType;
  entry.signIn.sid = sid;
  entry.signIn.domain = accountType == CKeySignInData::kDomainAccount ? "CORP" : "";
  entry.signIn.user = "taro";
  entry.signIn.signInMode = CKeySignInData::kKeyAloneSignsIn;
  return entry;
}

bool SaveSettings(std::int32_t keySignIn, std::int32_t allowOther, const CKeyData& entry) {
  Quorvel::Setting::CManager manager;
  manager.SetMachineRecord(TestMachine());
  CData record;
  manager.SetDefaults(record);
  record.signIn.keySignIn = keySignIn;
  record.signIn.allowOther = allowOther;
  record.keyList.Add(entry);
  return manager.Save(record) == 1;
}

std::string SettingFile() { return CQuorvelPathMgr().GetSettingFilePath(); }

class Filter : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    accounts.accounts = {{L"taro", L"Taro", UF_NORMAL_ACCOUNT, kKnownSid}};
    Quorvel::DataFolder::CreateDataFolder();
    Quorvel::RecordFile::SystemFileSystem().Delete(SettingFile());
    ASSERT_TRUE(Testing::PlantMachineRecord(TestMachine()));
  }
  void TearDown() override {
    if (filter != nullptr) filter->Release();
    dll.Free();
    Quorvel::RecordFile::SystemFileSystem().Delete(SettingFile());
    Testing::RemoveMachineRecord();
    EXPECT_EQ(accounts.Outstanding(), 0u) << "account buffers left unfreed inside the DLL";
    EXPECT_EQ(accounts.badFrees, 0);
    ::CoUninitialize();
  }

  // The filter of a freshly loaded test build that sees this test's accounts.
  ICredentialProviderFilter* MakeFilter() {
    if (filter != nullptr) return filter;
    EXPECT_TRUE(dll.IsLoaded());
    CredentialProvider::CPlatform fakes{&accounts, nullptr};
    EXPECT_EQ(dll.SetUpTestPlatform(fakes), S_OK);
    IClassFactory* factory = nullptr;
    EXPECT_EQ(dll.GetClassObject(CredentialProvider::kFilterClassId, IID_IClassFactory,
                                 reinterpret_cast<void**>(&factory)),
              S_OK);
    if (factory == nullptr) return nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_ICredentialProviderFilter, reinterpret_cast<void**>(&filter)),
              S_OK);
    factory->Release();
    return filter;
  }

  Testing::CFakeAccountApi accounts;
  TarnixTest::CLoadedDll dll{TarnixTest::TestBuildPath()};
  ICredentialProviderFilter* filter = nullptr;
};

// What a fixture makes of the providers' flags.
enum class Effect { kHidesOwnProvider, kChangesNothing, kHidesTheOthers };

struct Fixture {
  const char* name;
  void (*prepare)(Testing::CFakeAccountApi& accounts);
  Effect effect;
};

const Fixture kFixtures[] = {
    {"no machine record",
     [](Testing::CFakeAccountApi&) {
       SaveSettings(1, 0, KeyEntry(1, CKeySignInData::kLocalAccount, kKnownSid));
       Testing::RemoveMachineRecord();
     },
     Effect::kHidesOwnProvider},
    {"no file", [](Testing::CFakeAccountApi&) {}, Effect::kChangesNothing},
    {"an unreadable file",
     [](Testing::CFakeAccountApi&) {
       std::ofstream out(SettingFile(), std::ios::binary);
       out << "not a sealed settings record, only some bytes of text";
     },
     Effect::kChangesNothing},
    {"key sign-in off",
     [](Testing::CFakeAccountApi&) { SaveSettings(0, 0, KeyEntry(1, CKeySignInData::kLocalAccount, kKnownSid)); },
     Effect::kHidesOwnProvider},
    {"key sign-in on, other methods allowed",
     [](Testing::CFakeAccountApi&) { SaveSettings(1, 1, KeyEntry(1, CKeySignInData::kLocalAccount, kKnownSid)); },
     Effect::kChangesNothing},
    {"other methods forbidden, an enabled entry for a known local account",
     [](Testing::CFakeAccountApi&) { SaveSettings(1, 0, KeyEntry(1, CKeySignInData::kLocalAccount, kKnownSid)); },
     Effect::kHidesTheOthers},
    {"other methods forbidden, the entry's local account unknown here",
     [](Testing::CFakeAccountApi&) {
       SaveSettings(1, 0, KeyEntry(1, CKeySignInData::kLocalAccount, "S-1-5-21-100-200-300-9999"));
     },
     Effect::kChangesNothing},
    {"other methods forbidden, no entry enabled for sign-in",
     [](Testing::CFakeAccountApi&) { SaveSettings(1, 0, KeyEntry(0, CKeySignInData::kLocalAccount, kKnownSid)); },
     Effect::kChangesNothing},
    {"other methods forbidden, a domain entry on a PC that is not joined",
     [](Testing::CFakeAccountApi&) { SaveSettings(1, 0, KeyEntry(1, CKeySignInData::kDomainAccount, "")); },
     Effect::kChangesNothing},
    {"other methods forbidden, a domain entry on a joined PC",
     [](Testing::CFakeAccountApi& accounts) {
       accounts.joinStatus = NetSetupDomainName;
       accounts.joinName = L"CORP";
       SaveSettings(1, 0, KeyEntry(1, CKeySignInData::kDomainAccount, ""));
     },
     Effect::kHidesTheOthers},
    {"a key sign-in value of 2",
     [](Testing::CFakeAccountApi&) { SaveSettings(2, 0, KeyEntry(1, CKeySignInData::kLocalAccount, kKnownSid)); },
     Effect::kChangesNothing},
};

// Providers in the order the logon UI lists them: the password provider, this product's, the PIN.
struct Flags {
  BOOL password;
  BOOL own;
  BOOL pin;
  friend bool operator==(const Flags&, const Flags&) = default;
};

std::string Describe(const Flags& f) {
  const auto text = [](BOOL b) { return b ? "TRUE" : "FALSE"; };
  return std::string("password ") + text(f.password) + ", own " + text(f.own) + ", PIN " + text(f.pin);
}

struct FlagCase {
  Flags given;
  Flags hidesOwnProvider;
  Flags hidesTheOthers;
};

// A provider that was not allowed stays not allowed; the others are hidden only while this
// product's provider is allowed.
const FlagCase kFlagCases[] = {
    {{TRUE, TRUE, TRUE}, {TRUE, FALSE, TRUE}, {FALSE, TRUE, FALSE}},
    {{TRUE, TRUE, FALSE}, {TRUE, FALSE, FALSE}, {FALSE, TRUE, FALSE}},
    {{FALSE, TRUE, TRUE}, {FALSE, FALSE, TRUE}, {FALSE, TRUE, FALSE}},
    {{TRUE, FALSE, TRUE}, {TRUE, FALSE, TRUE}, {TRUE, FALSE, TRUE}},
    {{FALSE, FALSE, FALSE}, {FALSE, FALSE, FALSE}, {FALSE, FALSE, FALSE}},
};

TEST_F(Filter, EachFixtureWithEachSetOfGivenFlags) {
  for (const Fixture& fixture : kFixtures) {
    for (const FlagCase& c : kFlagCases) {
      SCOPED_TRACE(std::string(fixture.name) + " with " + Describe(c.given));
      Quorvel::RecordFile::SystemFileSystem().Delete(SettingFile());
      ASSERT_TRUE(Testing::PlantMachineRecord(TestMachine()));
      accounts.joinStatus = NetSetupWorkgroupName;
      accounts.joinName = L"WORKGROUP";
      fixture.prepare(accounts);

      GUID providers[] = {kPasswordProvider, CredentialProvider::kProviderClassId, kPinProvider};
      BOOL allow[] = {c.given.password, c.given.own, c.given.pin};
      for (CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario : {CPUS_LOGON, CPUS_UNLOCK_WORKSTATION}) {
        allow[0] = c.given.password;
        allow[1] = c.given.own;
        allow[2] = c.given.pin;
        ASSERT_EQ(MakeFilter()->Filter(scenario, 0, providers, allow, 3), S_OK);
        const Flags after{allow[0], allow[1], allow[2]};
        const Flags expected = fixture.effect == Effect::kHidesOwnProvider ? c.hidesOwnProvider
                               : fixture.effect == Effect::kHidesTheOthers ? c.hidesTheOthers
                                                                            : c.given;
        EXPECT_EQ(after, expected) << "scenario " << scenario << ": got " << Describe(after) << ", expected "
                                   << Describe(expected);
      }
    }
  }
}

TEST_F(Filter, ArgumentsAndScenarios) {
  ASSERT_TRUE(SaveSettings(1, 0, KeyEntry(1, CKeySignInData::kLocalAccount, kKnownSid)));
  ICredentialProviderFilter* f = MakeFilter();
  ASSERT_NE(f, nullptr);
  GUID providers[] = {kPasswordProvider, CredentialProvider::kProviderClassId};
  BOOL allow[] = {TRUE, TRUE};

  EXPECT_EQ(f->Filter(CPUS_LOGON, 0, nullptr, nullptr, 0), S_OK) << "nothing to change";
  EXPECT_EQ(f->Filter(CPUS_LOGON, 0, nullptr, nullptr, 1), E_INVALIDARG);
  EXPECT_EQ(f->Filter(CPUS_LOGON, 0, providers, nullptr, 1), E_INVALIDARG);
  EXPECT_EQ(f->Filter(CPUS_LOGON, 0, nullptr, allow, 1), E_INVALIDARG);

  struct Case {
    int scenario;
    HRESULT expected;
  };
  const Case cases[] = {{0, E_INVALIDARG}, {3, E_NOTIMPL}, {4, E_NOTIMPL}, {5, E_NOTIMPL}, {6, E_INVALIDARG}};
  for (const Case& c : cases) {
    allow[0] = TRUE;
    allow[1] = TRUE;
    EXPECT_EQ(f->Filter(static_cast<CREDENTIAL_PROVIDER_USAGE_SCENARIO>(c.scenario), 0, providers, allow, 2),
              c.expected)
        << "scenario " << c.scenario;
    EXPECT_TRUE(allow[0] && allow[1]) << "scenario " << c.scenario << " must change nothing";
  }
  EXPECT_EQ(f->Filter(CPUS_LOGON, 0xFFFFFFFF, providers, allow, 2), S_OK) << "the flags are not read";
  EXPECT_FALSE(allow[0]);

  CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION in{};
  CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION out{};
  EXPECT_EQ(f->UpdateRemoteCredential(&in, &out), E_NOTIMPL);
}

bool ReadsAsVersion3() {
  CData data;
  Quorvel::RecordFile::CEncryptedRecordFile file(SettingFile(), TestMachine());
  Object::CObject<Quorvel::Setting::V3::CParser> parser(new Quorvel::Setting::V3::CParser(&data));
  try {
    file.Read(*parser);
    return true;
  } catch (...) {
    return false;
  }
}

TEST_F(Filter, AVersion2SettingsFileIsVersion3AfterOneCall) {
  const std::vector<unsigned char> golden = SettingsGolden::Load("v2_known.dat");
  {
    std::ofstream out(SettingFile(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(golden.data()), static_cast<std::streamsize>(golden.size()));
  }
  ASSERT_FALSE(ReadsAsVersion3());
  GUID providers[] = {kPasswordProvider};
  BOOL allow[] = {TRUE};
  ASSERT_EQ(MakeFilter()->Filter(CPUS_UNLOCK_WORKSTATION, 0, providers, allow, 1), S_OK);
  EXPECT_TRUE(ReadsAsVersion3());
}

}  // namespace
