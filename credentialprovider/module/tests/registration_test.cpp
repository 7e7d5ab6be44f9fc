// Registering Tarnix.dll in the prefix's real registry, with regsvr32 as an installer does and
// through its own exports: exactly the provider's and the filter's keys and the type library,
// in the 64-bit view only; unregistration removes them all and keeps the shared parent keys,
// also after stale keys or with the provider's keys already gone; the caller's thread locale
// survives; DllInstall takes a registration that stopped part-way back. Once registered, COM
// makes the provider from its class id as the logon UI asks for it.
#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>

#include <string>
#include <thread>
#include <vector>

#include "credentialprovider/interfaces/class_ids.h"
#include "credentialprovider/interfaces/credential_provider_interfaces.h"
#include "framework/com/registrar.h"
#include "testing/machinerecord/plant_machine_record.h"
#include "testing/providertestbuild/dll_under_test.h"
#include "testing/registryreader/registry_reader.h"

namespace {

using Testing::KeyExists;
using Testing::StringValue;
using Testing::Subkeys;
using Testing::ValueNames;
using TarnixTest::CLoadedDll;

const REGSAM k64 = KEY_WOW64_64KEY;
const REGSAM k32 = KEY_WOW64_32KEY;

const std::wstring kProviderClass = L"CLSID\\{54d6dfa3-f466-4a9c-9613-92ecb44d4f2a}";
const std::wstring kFilterClass = L"CLSID\\{dc26c0fa-357e-4ec3-9e01-ab487bb9db75}";
const std::wstring kAuthentication = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Authentication";
const std::wstring kProviders = kAuthentication + L"\\Credential Providers";
const std::wstring kFilters = kAuthentication + L"\\Credential Provider Filters";
const std::wstring kProviderKey = kProviders + L"\\{54d6dfa3-f466-4a9c-9613-92ecb44d4f2a}";
const std::wstring kFilterKey = kFilters + L"\\{dc26c0fa-357e-4ec3-9e01-ab487bb9db75}";
const std::wstring kTypeLibrary = L"TypeLib\\{3765546a-979e-4916-bbdc-a1097ca6601d}";

bool SamePath(const std::optional<std::wstring>& value, const std::wstring& path) {
  return value && ::CompareStringOrdinal(value->c_str(), -1, path.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Runs regsvr32 of the prefix and answers its exit code (~0 when it could not run).
DWORD Regsvr32(const std::wstring& switches, const std::wstring& dll) {
  std::wstring command = L"regsvr32.exe " + switches + L" \"" + dll + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return ~0u;
  const Framework::CHandle processHandle(process.hProcess);
  const Framework::CHandle threadHandle(process.hThread);
  ::WaitForSingleObject(process.hProcess, 60000);
  DWORD code = ~0u;
  ::GetExitCodeProcess(process.hProcess, &code);
  return code;
}

class Registration : public ::testing::Test {
 protected:
  void SetUp() override { RemoveEverything(); }
  void TearDown() override { RemoveEverything(); }

  static void RemoveEverything() {
    for (REGSAM view : {k64, k32}) {
      Testing::DeleteTree(HKEY_CLASSES_ROOT, kProviderClass, view);
      Testing::DeleteTree(HKEY_CLASSES_ROOT, kFilterClass, view);
      Testing::DeleteTree(HKEY_LOCAL_MACHINE, kProviderKey, view);
      Testing::DeleteTree(HKEY_LOCAL_MACHINE, kFilterKey, view);
      Testing::DeleteTree(HKEY_CLASSES_ROOT, kTypeLibrary, view);
    }
  }

  // The class key holds exactly its empty default value and InprocServer32, which holds the
  // DLL's path and the apartment threading model.
  static void ExpectClassKey(const std::wstring& key, const std::wstring& dll) {
    EXPECT_EQ(ValueNames(HKEY_CLASSES_ROOT, key, k64), std::vector<std::wstring>{L""}) << key;
    EXPECT_EQ(StringValue(HKEY_CLASSES_ROOT, key, L"", k64), L"") << key;
    EXPECT_EQ(Subkeys(HKEY_CLASSES_ROOT, key, k64), std::vector<std::wstring>{L"InprocServer32"}) << key;
    const std::wstring server = key + L"\\InprocServer32";
    EXPECT_EQ(ValueNames(HKEY_CLASSES_ROOT, server, k64), (std::vector<std::wstring>{L"", L"ThreadingModel"})) << key;
    EXPECT_TRUE(SamePath(StringValue(HKEY_CLASSES_ROOT, server, L"", k64), dll)) << key;
    EXPECT_EQ(StringValue(HKEY_CLASSES_ROOT, server, L"ThreadingModel", k64), L"Apartment") << key;
    EXPECT_TRUE(Subkeys(HKEY_CLASSES_ROOT, server, k64).empty()) << key;
  }

  static void ExpectAuthenticationKey(const std::wstring& key) {
    EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, key, k64), std::vector<std::wstring>{L""}) << key;
    EXPECT_EQ(StringValue(HKEY_LOCAL_MACHINE, key, L"", k64), L"") << key;
    EXPECT_TRUE(Subkeys(HKEY_LOCAL_MACHINE, key, k64).empty()) << key;
  }

  static void ExpectRegistered(const std::wstring& dll) {
    ExpectClassKey(kProviderClass, dll);
    ExpectClassKey(kFilterClass, dll);
    ExpectAuthenticationKey(kProviderKey);
    ExpectAuthenticationKey(kFilterKey);
    const std::wstring version = kTypeLibrary + L"\\1.0";
    EXPECT_EQ(StringValue(HKEY_CLASSES_ROOT, version, L"", k64), L"CredentialProviderLib");
    EXPECT_TRUE(SamePath(StringValue(HKEY_CLASSES_ROOT, version + L"\\0\\win64", L"", k64), dll));

    // Nothing of it in the 32-bit view.
    ExpectNoClassOrAuthenticationKeys(k32);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, version + L"\\0\\win32", k32));
  }

  static void ExpectNoClassOrAuthenticationKeys(REGSAM view) {
    for (const std::wstring& key : {kProviderClass, kFilterClass})
      EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, key, view)) << key;
    for (const std::wstring& key : {kProviderKey, kFilterKey})
      EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, key, view)) << key;
  }

  static void ExpectNothingRegistered() {
    for (REGSAM view : {k64, k32}) {
      ExpectNoClassOrAuthenticationKeys(view);
      EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kTypeLibrary + L"\\1.0", view));
    }
  }

  static void ExpectSharedParentsKept() {
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kProviders, k64));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kFilters, k64));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, L"CLSID", k64));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, L"TypeLib", k64));
  }

  const std::wstring tarnix = TarnixTest::TarnixPath();
};

TEST_F(Registration, Regsvr32WritesExactlyTheProductsKeysInTheSixtyFourBitView) {
  ASSERT_EQ(Regsvr32(L"/s", tarnix), 0u);
  ExpectRegistered(tarnix);
}

TEST_F(Registration, Regsvr32UnregisteringRemovesThemAndKeepsTheSharedParents) {
  ASSERT_EQ(Regsvr32(L"/s", tarnix), 0u);
  ASSERT_EQ(Regsvr32(L"/s /u", tarnix), 0u);
  ExpectNothingRegistered();
  ExpectSharedParentsKept();
}

TEST_F(Registration, RegisteringOverStaleKeysLeavesOnlyTheNewOnes) {
  ASSERT_TRUE(Testing::WriteString(HKEY_CLASSES_ROOT, kProviderClass + L"\\InprocServer32", L"",
                                   L"C:\\elsewhere\\old.dll", k64));
  ASSERT_TRUE(Testing::WriteString(HKEY_CLASSES_ROOT, kProviderClass + L"\\InprocServer32", L"ThreadingModel",
                                   L"Both", k64));
  ASSERT_TRUE(Testing::WriteString(HKEY_CLASSES_ROOT, kProviderClass + L"\\Stray", L"", L"x", k64));
  ASSERT_TRUE(Testing::WriteString(HKEY_CLASSES_ROOT, kFilterClass, L"Stale", L"x", k64));
  ASSERT_TRUE(Testing::WriteString(HKEY_LOCAL_MACHINE, kFilterKey + L"\\Stray", L"", L"x", k64));
  ASSERT_TRUE(Testing::WriteString(HKEY_LOCAL_MACHINE, kProviderKey, L"Stale", L"x", k64));

  ASSERT_EQ(Regsvr32(L"/s", tarnix), 0u);
  ExpectRegistered(tarnix);
}

TEST_F(Registration, WithTheProvidersKeysGoneUnregisteringStillRemovesTheFilter) {
  ASSERT_EQ(Regsvr32(L"/s", tarnix), 0u);
  Testing::DeleteTree(HKEY_CLASSES_ROOT, kProviderClass, k64);
  Testing::DeleteTree(HKEY_LOCAL_MACHINE, kProviderKey, k64);

  ASSERT_EQ(Regsvr32(L"/s /u", tarnix), 0u);
  ExpectNothingRegistered();
  ExpectSharedParentsKept();
}

TEST_F(Registration, TheCallersThreadLocaleSurvivesRegistration) {
  const LCID english = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
  const LCID before = ::GetThreadLocale();
  ASSERT_NE(before, english);
  ASSERT_TRUE(::SetThreadLocale(english));

  CLoadedDll dll(tarnix);
  ASSERT_TRUE(dll.IsLoaded());
  EXPECT_EQ(dll.RegisterServer(), S_OK);
  EXPECT_EQ(::GetThreadLocale(), english) << "after a registration that worked";

  // The test build's filter script is refused after the provider's script ran.
  CLoadedDll failing(TarnixTest::TestBuildPath());
  ASSERT_TRUE(failing.IsLoaded());
  EXPECT_EQ(failing.RegisterServer(), Framework::kInvalidRegistryScript);
  EXPECT_EQ(::GetThreadLocale(), english) << "after a registration that failed";

  EXPECT_EQ(dll.UnregisterServer(), S_OK);
  ::SetThreadLocale(before);
}

TEST_F(Registration, ARegistrationThatStopsPartWayStopsAtTheFailingScript) {
  const std::wstring testBuild = TarnixTest::TestBuildPath();
  CLoadedDll failing(testBuild);
  ASSERT_TRUE(failing.IsLoaded());
  EXPECT_EQ(failing.RegisterServer(), Framework::kInvalidRegistryScript);
  // The scripts before the failing one ran; nothing after it did.
  ExpectClassKey(kProviderClass, testBuild);
  ExpectAuthenticationKey(kProviderKey);
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kFilterClass, k64));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kFilterKey, k64));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kTypeLibrary + L"\\1.0", k64));

  // Unregistering carries on past the refused script and answers it.
  EXPECT_EQ(failing.UnregisterServer(), Framework::kInvalidRegistryScript);
  ExpectNothingRegistered();
}

TEST_F(Registration, DllInstallRegistersAndUnregisters) {
  CLoadedDll dll(tarnix);
  ASSERT_TRUE(dll.IsLoaded());
  ASSERT_EQ(dll.Install(TRUE), S_OK);
  ExpectRegistered(tarnix);
  ASSERT_EQ(dll.Install(FALSE), S_OK);
  ExpectNothingRegistered();
  ExpectSharedParentsKept();
}

TEST_F(Registration, DllInstallTakesAFailedRegistrationBackWhole) {
  CLoadedDll failing(TarnixTest::TestBuildPath());
  ASSERT_TRUE(failing.IsLoaded());
  EXPECT_EQ(failing.Install(TRUE), Framework::kInvalidRegistryScript);
  ExpectNothingRegistered();
}

// The test build's registration stops at its refused filter script, after the provider's.
TEST_F(Registration, AfterRegsvr32TheProvidersClassIdGivesAProviderOnAnApartmentThread) {
  const std::wstring testBuild = TarnixTest::TestBuildPath();
  Quorvel::MachineID::CData machine;
  machine.words = {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x8888};
  ASSERT_TRUE(Testing::PlantMachineRecord(machine)) << "the provider's core reads it as it starts";
  Regsvr32(L"/s", testBuild);
  ExpectClassKey(kProviderClass, testBuild);

  HRESULT created = E_FAIL;
  DWORD fields = 0;
  std::thread apartment([&] {
    if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return;
    ICredentialProvider* provider = nullptr;
    created = ::CoCreateInstance(CredentialProvider::kProviderClassId, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_ICredentialProvider, reinterpret_cast<void**>(&provider));
    if (SUCCEEDED(created)) {
      provider->GetFieldDescriptorCount(&fields);
      provider->Release();
    }
    ::CoFreeUnusedLibrariesEx(0, 0);
    ::CoUninitialize();
  });
  apartment.join();
  EXPECT_EQ(created, S_OK);
  EXPECT_EQ(fields, 5u) << "a provider answered";

  Regsvr32(L"/s /u", testBuild);
  ExpectNothingRegistered();
  Testing::RemoveMachineRecord();
}

}  // namespace
