// The access-list builder: trustees by well-known SID and by an account's own SID, and SID
// bytes that do not form a SID.
#include "framework/security_attributes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Framework::CAccessEntry;
using Framework::CSecurityAttributes;

std::vector<BYTE> WellKnown(WELL_KNOWN_SID_TYPE type) {
  std::vector<BYTE> sid(SECURITY_MAX_SID_SIZE);
  DWORD size = static_cast<DWORD>(sid.size());
  if (!::CreateWellKnownSid(type, nullptr, sid.data(), &size)) return {};
  sid.resize(size);
  return sid;
}

TEST(SecurityAttributes, GivenSidsAndWellKnownOnesMakeOneEntryEach) {
  // S-1-5-21-1-2-3-1001, an account of some machine.
  std::vector<BYTE> user(SECURITY_MAX_SID_SIZE);
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID made = nullptr;
  ASSERT_TRUE(::AllocateAndInitializeSid(&nt, 5, 21, 1, 2, 3, 1001, 0, 0, 0, &made));
  user.assign(static_cast<BYTE*>(made), static_cast<BYTE*>(made) + ::GetLengthSid(made));
  ::FreeSid(made);

  CSecurityAttributes attributes;
  ASSERT_EQ(attributes.Build({{WinLocalSystemSid, GENERIC_READ, NO_INHERITANCE},
                              CAccessEntry::ForSid(user, GENERIC_WRITE, NO_INHERITANCE)}),
            static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_NE(attributes.Get(), nullptr);
  EXPECT_FALSE(attributes.Get()->bInheritHandle);
  ACL_SIZE_INFORMATION info{};
  ASSERT_TRUE(::GetAclInformation(attributes.Acl(), &info, sizeof info, AclSizeInformation));
  ASSERT_EQ(info.AceCount, 2u);
  const std::vector<BYTE> system = WellKnown(WinLocalSystemSid);
  int seen = 0;
  for (DWORD i = 0; i < info.AceCount; ++i) {
    void* raw = nullptr;
    ASSERT_TRUE(::GetAce(attributes.Acl(), i, &raw));
    auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(raw);
    PSID sid = &ace->SidStart;
    if (::EqualSid(sid, const_cast<BYTE*>(system.data()))) {
      EXPECT_EQ(ace->Mask, static_cast<ACCESS_MASK>(GENERIC_READ));
      seen |= 1;
    } else if (::EqualSid(sid, user.data())) {
      EXPECT_EQ(ace->Mask, static_cast<ACCESS_MASK>(GENERIC_WRITE));
      seen |= 2;
    }
  }
  EXPECT_EQ(seen, 3);
}

TEST(SecurityAttributes, BytesThatAreNoSidAreRefused) {
  const std::vector<BYTE> system = WellKnown(WinLocalSystemSid);
  ASSERT_FALSE(system.empty());
  std::vector<BYTE> longer = system;
  longer.push_back(0);
  const std::vector<std::vector<BYTE>> cases = {
      {1, 2, 3},                                            // shorter than any SID
      std::vector<BYTE>(system.begin(), system.end() - 1),  // cut short
      longer,                                               // bytes after the SID
      {9, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0},               // revision 9
  };
  for (const auto& bytes : cases) {
    CSecurityAttributes attributes;
    EXPECT_EQ(attributes.Build({CAccessEntry::ForSid(bytes, GENERIC_READ, NO_INHERITANCE)}),
              static_cast<DWORD>(ERROR_INVALID_SID));
    EXPECT_EQ(attributes.Get(), nullptr);
  }
}

}  // namespace
