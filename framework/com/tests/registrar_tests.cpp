// The registrar against Wine's real registry: a script registers and unregisters completely,
// replaces stale keys, keeps NoRemove keys, and a script that does not parse writes nothing.
// Every key lives below this program's own key, so nothing else in the prefix is touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/com/registrar.h"
#include "framework/com/type_library.h"
#include "framework/module.h"
#include "testing/registryreader/registry_reader.h"

namespace {

using Framework::RegistryScript::Mode;
using Testing::KeyExists;
using Testing::StringValue;
using Testing::Subkeys;
using Testing::ValueNames;

const wchar_t kRoot[] = L"SOFTWARE\\FrameworkRegistrarTest";
const wchar_t kClassRoot[] = L"FrameworkRegistrarTest";

const char kScript[] = R"(
HKLM
{
  NoRemove SOFTWARE
  {
    NoRemove FrameworkRegistrarTest
    {
      NoRemove Parent
      {
        ForceRemove Server = s 'Server name'
        {
          InprocServer32 = s '%MODULE%'
          {
            val ThreadingModel = s 'Apartment'
          }
        }
      }
    }
  }
}
HKCR
{
  NoRemove FrameworkRegistrarTest
  {
    ForceRemove '%APPID%' = s ''
  }
}
)";

const Framework::RegistryScript::Replacements kAppId = {{"APPID", "{0a1b2c3d-0000-4000-8000-000000000001}"}};

class Registrar : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    Testing::DeleteTree(HKEY_LOCAL_MACHINE, kRoot);
    Testing::DeleteTree(HKEY_CLASSES_ROOT, kClassRoot);
  }
  static HRESULT Run(const char* script, Mode mode) {
    return Framework::UpdateRegistryFromScript(script, mode, nullptr, kAppId);
  }

  const std::wstring server = std::wstring(kRoot) + L"\\Parent\\Server";
  const std::wstring appId = std::wstring(kClassRoot) + L"\\{0a1b2c3d-0000-4000-8000-000000000001}";
};

TEST_F(Registrar, RegistersEveryKeyAndValueWithTheReplacements) {
  ASSERT_EQ(Run(kScript, Mode::kRegister), S_OK);
  EXPECT_EQ(StringValue(HKEY_LOCAL_MACHINE, server), L"Server name");
  EXPECT_EQ(StringValue(HKEY_LOCAL_MACHINE, server + L"\\InprocServer32"), Framework::ModuleFileNameWide(nullptr));
  EXPECT_EQ(StringValue(HKEY_LOCAL_MACHINE, server + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
  EXPECT_EQ(StringValue(HKEY_CLASSES_ROOT, appId), L"");
}

TEST_F(Registrar, UnregisteringRemovesTheScriptsKeysAndKeepsNoRemoveKeys) {
  ASSERT_EQ(Run(kScript, Mode::kRegister), S_OK);
  ASSERT_EQ(Run(kScript, Mode::kUnregister), S_OK);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, server));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, appId));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, std::wstring(kRoot) + L"\\Parent"));
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, kClassRoot));
  // Nothing left to remove is no failure.
  EXPECT_EQ(Run(kScript, Mode::kUnregister), S_OK);
}

TEST_F(Registrar, RegisteringOverStaleKeysLeavesOnlyTheNewOnes) {
  ASSERT_TRUE(Testing::WriteString(HKEY_LOCAL_MACHINE, server + L"\\InprocServer32", L"", L"C:\\old\\server.dll"));
  ASSERT_TRUE(Testing::WriteString(HKEY_LOCAL_MACHINE, server + L"\\InprocServer32", L"Stale", L"x"));
  ASSERT_TRUE(Testing::WriteString(HKEY_LOCAL_MACHINE, server + L"\\Stray", L"", L"x"));
  ASSERT_TRUE(Testing::WriteString(HKEY_LOCAL_MACHINE, std::wstring(kRoot) + L"\\Parent\\Sibling", L"", L"kept"));

  ASSERT_EQ(Run(kScript, Mode::kRegister), S_OK);
  EXPECT_EQ(Subkeys(HKEY_LOCAL_MACHINE, server), std::vector<std::wstring>{L"InprocServer32"});
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, server + L"\\InprocServer32"),
            (std::vector<std::wstring>{L"", L"ThreadingModel"}));
  EXPECT_EQ(StringValue(HKEY_LOCAL_MACHINE, server + L"\\InprocServer32"), Framework::ModuleFileNameWide(nullptr));
  EXPECT_EQ(StringValue(HKEY_LOCAL_MACHINE, std::wstring(kRoot) + L"\\Parent\\Sibling"), L"kept")
      << "a NoRemove parent's other children are not the script's";
}

TEST_F(Registrar, AScriptThatDoesNotParseWritesNothing) {
  // The first block alone would be valid; the second is not, so neither is applied.
  const char broken[] = "HKLM { NoRemove SOFTWARE { NoRemove FrameworkRegistrarTest { Written = s 'x' } } }\n"
                        "HKCR { NoRemove FrameworkRegistrarTest { Key { val N = d '1' } } }";
  EXPECT_EQ(Run(broken, Mode::kRegister), Framework::kInvalidRegistryScript);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kRoot));
  EXPECT_EQ(Run(broken, Mode::kUnregister), Framework::kInvalidRegistryScript);
}

TEST_F(Registrar, PlainKeysGoOnlyWhenNothingElseLivesBelowThem) {
  const char script[] =
      "HKLM { NoRemove SOFTWARE { NoRemove FrameworkRegistrarTest { Plain { Inner = s 'x' } } } }";
  ASSERT_EQ(Run(script, Mode::kRegister), S_OK);
  ASSERT_TRUE(Testing::WriteString(HKEY_LOCAL_MACHINE, std::wstring(kRoot) + L"\\Plain\\Foreign", L"", L"x"));
  ASSERT_EQ(Run(script, Mode::kUnregister), S_OK);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, std::wstring(kRoot) + L"\\Plain\\Inner"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, std::wstring(kRoot) + L"\\Plain\\Foreign"));

  Testing::DeleteTree(HKEY_LOCAL_MACHINE, std::wstring(kRoot) + L"\\Plain\\Foreign");
  ASSERT_EQ(Run(script, Mode::kUnregister), S_OK);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, std::wstring(kRoot) + L"\\Plain"));
}

TEST_F(Registrar, ScriptsComeFromTheModulesRegistryResources) {
  const HMODULE self = ::GetModuleHandleW(nullptr);
  // Resource 201 of this program (registrar_test_resources.rc) is kScript's first block.
  ASSERT_EQ(Framework::UpdateRegistryFromResource(self, 201, Mode::kRegister), S_OK);
  EXPECT_EQ(StringValue(HKEY_LOCAL_MACHINE, server + L"\\InprocServer32"), Framework::ModuleFileNameWide(nullptr));
  ASSERT_EQ(Framework::UpdateRegistryFromResource(self, 201, Mode::kUnregister), S_OK);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, server));

  EXPECT_EQ(Framework::UpdateRegistryFromResource(self, 299, Mode::kRegister),
            HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND));
}

// The type library this program carries (registrar_test_library.idl).
const wchar_t kTestLibrary[] = L"TypeLib\\{5b0e9d2c-3f41-4e7a-9c55-0d6b1e2f3a01}";

TEST(TypeLibrary, RegistersUnderTheModulesPathAndUnregistersCompletely) {
  const HMODULE self = ::GetModuleHandleW(nullptr);
  ASSERT_EQ(Framework::RegisterModuleTypeLibrary(self), S_OK);
  const std::wstring version = std::wstring(kTestLibrary) + L"\\1.0";
  EXPECT_EQ(StringValue(HKEY_CLASSES_ROOT, version), L"RegistrarTestLib");
  const wchar_t* platform = sizeof(void*) == 8 ? L"\\0\\win64" : L"\\0\\win32";
  EXPECT_EQ(StringValue(HKEY_CLASSES_ROOT, version + platform), Framework::ModuleFileNameWide(nullptr));

  ASSERT_EQ(Framework::UnregisterModuleTypeLibrary(self), S_OK);
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, version));
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, L"TypeLib"));
  EXPECT_EQ(Framework::UnregisterModuleTypeLibrary(self), S_OK) << "a library that is not registered is no failure";
}

}  // namespace
