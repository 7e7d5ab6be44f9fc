// The command server's access list: four entries, given by well-known SID.
#include "foundation/pipe/command_server.h"

#include <gtest/gtest.h>

#include <aclapi.h>
#include <sddl.h>

#include <string>

namespace PipeTest {
namespace {

std::string SidText(PSID sid) {
  LPSTR text = nullptr;
  if (!ConvertSidToStringSidA(sid, &text)) return "?";
  std::string result(text);
  LocalFree(text);
  return result;
}

struct ExpectedEntry {
  const char* sid;
  DWORD mask;
  BYTE flags;
};

TEST(ServerAclTest, FourAllowEntriesByWellKnownSid) {
  const ExpectedEntry expected[] = {
      {"S-1-3-0", 0x1F01FF, INHERIT_ONLY_ACE | NO_PROPAGATE_INHERIT_ACE | OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE},
      {"S-1-5-18", 0x1F01FF, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE},
      {"S-1-5-32-544", 0x1F01FF, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE},
      // INTERACTIVE may not change the permissions or the owner.
      {"S-1-5-4", 0x1301FF, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE},
  };
  Framework::CSecurityAttributes attributes;
  ASSERT_EQ(attributes.Build(Pipe::Command::ServerAccess()), static_cast<DWORD>(ERROR_SUCCESS));
  const PACL acl = attributes.Acl();
  ASSERT_NE(acl, nullptr);
  ACL_SIZE_INFORMATION size{};
  ASSERT_TRUE(GetAclInformation(acl, &size, sizeof(size), AclSizeInformation));
  ASSERT_EQ(size.AceCount, 4u);

  // SetEntriesInAcl may order the entries; match each expected one by its SID.
  for (const auto& entry : expected) {
    SCOPED_TRACE(entry.sid);
    bool found = false;
    for (DWORD i = 0; i < size.AceCount; ++i) {
      void* raw = nullptr;
      ASSERT_TRUE(GetAce(acl, i, &raw));
      auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(raw);
      ASSERT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
      if (SidText(&ace->SidStart) != entry.sid) continue;
      found = true;
      EXPECT_EQ(ace->Mask, entry.mask);
      EXPECT_EQ(ace->Header.AceFlags, entry.flags);
    }
    EXPECT_TRUE(found);
  }
}

}  // namespace
}  // namespace PipeTest
