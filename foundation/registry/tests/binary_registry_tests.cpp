#include "foundation/registry/binary_registry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "framework/handle.h"

namespace {

using Data::ReaderWriter::CBinaryRegistry;
using Data::ReaderWriter::CreateRegistryKey;
using Secure::STL::ByteVector;

constexpr bool k32BitProcess = sizeof(void*) == 4;

// Keys unique to this program, its bitness and its run: tests of both builds share a prefix.
std::string TestRoot() {
  char text[96];
  std::snprintf(text, sizeof text, "Software\\FrameworkTests\\registry_%d_%lu", k32BitProcess ? 32 : 64,
                ::GetCurrentProcessId());
  return text;
}

LONG ThrownBy(const std::function<void()>& f) {
  try {
    f();
  } catch (LONG code) {
    return code;
  }
  return ERROR_SUCCESS;
}

bool ValueExists(REGSAM view, const std::string& subkey, const std::string& name) {
  Framework::CRegKey key;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, KEY_READ | view, key.Put()) != ERROR_SUCCESS) return false;
  return ::RegQueryValueExA(key.Get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

class BinaryRegistry : public ::testing::Test {
 protected:
  void TearDown() override {
    for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
      Framework::CRegKey parent;
      if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\FrameworkTests", 0, KEY_ALL_ACCESS | view, parent.Put()) ==
          ERROR_SUCCESS) {
        const std::string leaf = root.substr(root.rfind('\\') + 1);
        ::RegDeleteTreeA(parent.Get(), leaf.c_str());
      }
    }
  }
  const std::string root = TestRoot();
};

TEST_F(BinaryRegistry, WriteCreatesTheKeyAndReadGivesTheBytes) {
  CBinaryRegistry value(HKEY_LOCAL_MACHINE, root + "\\a\\b", "Record");
  const unsigned char bytes[] = {0x00, 0x01, 0xFE, 0xFF, 0x80};
  value.Write(bytes, sizeof bytes);
  ByteVector out;
  value.Read(out);
  EXPECT_EQ(out, ByteVector(bytes, bytes + sizeof bytes));
  // A shorter value afterwards reads back at its own length.
  value.Write(bytes, 2);
  value.Read(out);
  EXPECT_EQ(out, ByteVector(bytes, bytes + 2));
}

TEST_F(BinaryRegistry, MissingKeyOrValue) {
  CreateRegistryKey(HKEY_LOCAL_MACHINE, root, 0);
  struct Case {
    const char* what;
    std::string subkey;
  };
  for (const Case& c : {Case{"missing key", root + "\\nothing here"}, Case{"missing value", root}}) {
    CBinaryRegistry value(HKEY_LOCAL_MACHINE, c.subkey, "Absent");
    ByteVector out = {9, 9};
    EXPECT_EQ(ThrownBy([&] { value.Read(out); }), ERROR_FILE_NOT_FOUND) << c.what;
    EXPECT_EQ(out, (ByteVector{9, 9})) << c.what;
    EXPECT_EQ(ThrownBy([&] { value.Delete(); }), ERROR_SUCCESS) << c.what;
  }
}

TEST_F(BinaryRegistry, OtherTypesAndEmptyValuesReadAsNothing) {
  CreateRegistryKey(HKEY_LOCAL_MACHINE, root, 0);
  Framework::CRegKey key;
  ASSERT_EQ(::RegOpenKeyExA(HKEY_LOCAL_MACHINE, root.c_str(), 0, KEY_WRITE, key.Put()), ERROR_SUCCESS);
  const char text[] = "text";
  const DWORD number = 7;
  ASSERT_EQ(::RegSetValueExA(key.Get(), "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text), 0);
  ASSERT_EQ(::RegSetValueExA(key.Get(), "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4), 0);
  ASSERT_EQ(::RegSetValueExA(key.Get(), "Empty", 0, REG_BINARY, nullptr, 0), 0);
  for (const char* name : {"Text", "Number", "Empty"}) {
    CBinaryRegistry value(HKEY_LOCAL_MACHINE, root, name);
    ByteVector out = {1, 2, 3};
    EXPECT_EQ(ThrownBy([&] { value.Read(out); }), ERROR_SUCCESS) << name;
    EXPECT_EQ(out, (ByteVector{1, 2, 3})) << name;
  }
}

TEST_F(BinaryRegistry, DeleteRemovesTheValue) {
  CBinaryRegistry value(HKEY_LOCAL_MACHINE, root, "Record");
  const unsigned char bytes[] = {1};
  value.Write(bytes, 1);
  value.Delete();
  ByteVector out;
  EXPECT_EQ(ThrownBy([&] { value.Read(out); }), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(out.empty());
}

TEST_F(BinaryRegistry, SixtyFourBitViewFlagChoosesTheView) {
  const unsigned char bytes[] = {0xAB, 0xCD};
  CBinaryRegistry viewed(HKEY_LOCAL_MACHINE, root, "Viewed");
  viewed.Set64BitView(1);
  viewed.Write(bytes, sizeof bytes);
  EXPECT_TRUE(ValueExists(KEY_WOW64_64KEY, root, "Viewed"));
  CBinaryRegistry plain(HKEY_LOCAL_MACHINE, root, "Plain");
  plain.Write(bytes, sizeof bytes);
  if (k32BitProcess) {
    // A 32-bit program on 64-bit Windows is redirected unless it asks for the 64-bit view.
    EXPECT_FALSE(ValueExists(KEY_WOW64_32KEY, root, "Viewed"));
    EXPECT_TRUE(ValueExists(KEY_WOW64_32KEY, root, "Plain"));
    EXPECT_FALSE(ValueExists(KEY_WOW64_64KEY, root, "Plain"));
  } else {
    EXPECT_TRUE(ValueExists(KEY_WOW64_64KEY, root, "Plain"));
  }
}

#ifdef REGISTRY_VIEW_WRITER_32
// What the 32-bit service writes with the flag, the 64-bit credential provider reads.
TEST_F(BinaryRegistry, ValueWrittenByThe32BitBuildIsReadBy64BitBuild) {
  std::string writer = REGISTRY_VIEW_WRITER_32;
  if (::GetFileAttributesA(("Z:" + writer).c_str()) == INVALID_FILE_ATTRIBUTES) {
    std::printf("note: %s not built; only the 64-bit side is checked\n", writer.c_str());
    CBinaryRegistry value(HKEY_LOCAL_MACHINE, root, "FromWriter");
    ByteVector out;
    EXPECT_EQ(ThrownBy([&] { value.Read(out); }), ERROR_FILE_NOT_FOUND);
    return;
  }
  for (char& c : writer) if (c == '/') c = '\\';
  std::string command = "\"Z:" + writer + "\" \"" + root + "\" FromWriter 00c0ffee";
  STARTUPINFOA startup = {sizeof startup};
  PROCESS_INFORMATION process = {};
  ASSERT_TRUE(::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  Framework::CHandle processHandle(process.hProcess), threadHandle(process.hThread);
  ASSERT_EQ(::WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
  DWORD code = 1;
  ::GetExitCodeProcess(process.hProcess, &code);
  ASSERT_EQ(code, 0u);
  CBinaryRegistry value(HKEY_LOCAL_MACHINE, root, "FromWriter");
  ByteVector out;
  value.Read(out);
  EXPECT_EQ(out, (ByteVector{0x00, 0xC0, 0xFF, 0xEE}));
  EXPECT_FALSE(ValueExists(KEY_WOW64_32KEY, root, "FromWriter"));
}
#endif

TEST(BinaryRegistryAccess, InteractiveUsersMayOnlyRead) {
  Framework::CSecurityAttributes attributes;
  ASSERT_EQ(attributes.Build(Data::ReaderWriter::DefaultKeyAccess()), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_NE(attributes.Get(), nullptr);
  EXPECT_EQ(attributes.Get()->nLength, sizeof(SECURITY_ATTRIBUTES));
  EXPECT_FALSE(attributes.Get()->bInheritHandle);
  struct Expected {
    WELL_KNOWN_SID_TYPE sid;
    DWORD mask;
    BYTE flags;
  };
  const Expected expected[] = {
      {WinCreatorOwnerSid, 0x1F01FF,
       INHERIT_ONLY_ACE | NO_PROPAGATE_INHERIT_ACE | OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE},
      {WinLocalSystemSid, 0x1F01FF, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE},
      {WinBuiltinAdministratorsSid, 0x1F01FF, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE},
      {WinInteractiveSid, KEY_READ, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE},
  };
  PACL acl = attributes.Acl();
  ACL_SIZE_INFORMATION info = {};
  ASSERT_TRUE(::GetAclInformation(acl, &info, sizeof info, AclSizeInformation));
  ASSERT_EQ(info.AceCount, 4u);
  for (const Expected& e : expected) {
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof sid;
    ASSERT_TRUE(::CreateWellKnownSid(e.sid, nullptr, sid, &size));
    int found = 0;
    for (DWORD i = 0; i < info.AceCount; ++i) {
      ACCESS_ALLOWED_ACE* ace = nullptr;
      ASSERT_TRUE(::GetAce(acl, i, reinterpret_cast<void**>(&ace)));
      if (!::EqualSid(&ace->SidStart, sid)) continue;
      ++found;
      EXPECT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE) << e.sid;
      EXPECT_EQ(ace->Mask, e.mask) << e.sid;
      EXPECT_EQ(ace->Header.AceFlags, e.flags) << e.sid;
    }
    EXPECT_EQ(found, 1) << e.sid;
  }
}

TEST_F(BinaryRegistry, KeyWithItsOwnAccessListIsCreated) {
  CBinaryRegistry value(HKEY_LOCAL_MACHINE, root + "\\guarded", "Record");
  value.CreateKeyWithDacl();
  const unsigned char bytes[] = {5, 6};
  value.Write(bytes, sizeof bytes);
  ByteVector out;
  value.Read(out);
  EXPECT_EQ(out, (ByteVector{5, 6}));
}

}  // namespace

namespace {

TEST(BinaryRegistryNames, FromTheStringTable) {
  CBinaryRegistry value(HKEY_LOCAL_MACHINE, 7001, 7002, ::GetModuleHandleA(nullptr));
  // レジストリ in code page 932.
  EXPECT_EQ(value.Subkey(), "Software\\FrameworkTests\\\x83\x8C\x83\x57\x83\x58\x83\x67\x83\x8A");
  EXPECT_EQ(value.ValueName(), "Record");
  EXPECT_EQ(value.Get64BitView(), 0);
  EXPECT_EQ(value.Root(), HKEY_LOCAL_MACHINE);
}

}  // namespace
