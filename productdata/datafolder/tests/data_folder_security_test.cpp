// Under Wine: the data folder's access list, read back from the descriptor that is passed to
// CreateDirectory and from the folder that was created with it.
#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <string>
#include <vector>

#include "productdata/datafolder/data_folder_security.h"
#include "productdata/datafolder/folder_chain.h"
#include "productdata/datafolder/path_mgr.h"

namespace {

using Quorvel::DataFolder::CDataFolderSecurity;

struct Ace {
  std::string sid;
  DWORD mask;
  BYTE flags;
};

std::vector<Ace> ReadAces(PACL acl) {
  std::vector<Ace> aces;
  ACL_SIZE_INFORMATION info{};
  if (acl == nullptr || !::GetAclInformation(acl, &info, sizeof info, AclSizeInformation)) return aces;
  for (DWORD i = 0; i < info.AceCount; ++i) {
    void* raw = nullptr;
    if (!::GetAce(acl, i, &raw)) continue;
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(raw);
    if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    char* text = nullptr;
    ::ConvertSidToStringSidA(&allowed->SidStart, &text);
    aces.push_back({text != nullptr ? text : "", allowed->Mask, allowed->Header.AceFlags});
    ::LocalFree(text);
  }
  return aces;
}

const Ace* Find(const std::vector<Ace>& aces, const std::string& sid) {
  for (const Ace& ace : aces) {
    if (ace.sid == sid) return &ace;
  }
  return nullptr;
}

void ExpectTheFourEntries(const std::vector<Ace>& aces) {
  struct Want {
    const char* sid;
    DWORD mask;
    BYTE flags;
  };
  const BYTE all = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
  const Want wants[] = {
      {"S-1-3-0", 0x1F01FF, static_cast<BYTE>(all | INHERIT_ONLY_ACE | NO_PROPAGATE_INHERIT_ACE)},
      {"S-1-5-18", 0x1F01FF, all},
      {"S-1-5-32-544", 0x1F01FF, all},
      {"S-1-5-4", 0x1301FF, all},
  };
  for (const Want& want : wants) {
    SCOPED_TRACE(want.sid);
    const Ace* ace = Find(aces, want.sid);
    ASSERT_NE(ace, nullptr);
    EXPECT_EQ(ace->mask, want.mask);
    EXPECT_EQ(ace->flags & (all | INHERIT_ONLY_ACE | NO_PROPAGATE_INHERIT_ACE), want.flags);
  }
}

TEST(DataFolderSecurity, DescriptorHoldsExactlyTheFourEntries) {
  CDataFolderSecurity security;
  SECURITY_ATTRIBUTES* attributes = security.Attributes();
  EXPECT_EQ(attributes->nLength, sizeof(SECURITY_ATTRIBUTES));
  EXPECT_FALSE(attributes->bInheritHandle);
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  ASSERT_TRUE(::GetSecurityDescriptorDacl(attributes->lpSecurityDescriptor, &present, &dacl, &defaulted));
  ASSERT_TRUE(present);
  const std::vector<Ace> aces = ReadAces(dacl);
  EXPECT_EQ(aces.size(), 4u);
  ExpectTheFourEntries(aces);
}

TEST(DataFolderSecurity, CreatedFolderCarriesTheList) {
  // A folder of this test program's own, so parallel tests never meet.
  char temp[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, temp);
  const std::string base = RemoveTrailingBackslash(temp) + "\\datafolder_security_test_" + std::to_string(sizeof(void*) * 8);
  const std::string target = base + "\\maker\\Tavi \x83\x7e\x83\x8b\x83\x5f\x83\x93 Pro";
  ::RemoveDirectoryA(target.c_str());
  ::RemoveDirectoryA((base + "\\maker").c_str());
  ::RemoveDirectoryA(base.c_str());
  ASSERT_TRUE(::CreateDirectoryA(base.c_str(), nullptr));

  EXPECT_NE(Quorvel::DataFolder::CreateFolderChain(target, Quorvel::DataFolder::SystemFolderCreator()), 0);
  EXPECT_NE(::GetFileAttributesA(target.c_str()), INVALID_FILE_ATTRIBUTES);

  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_EQ(::GetNamedSecurityInfoA(target.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                    nullptr, &descriptor),
            ERROR_SUCCESS);
  ExpectTheFourEntries(ReadAces(dacl));
  ::LocalFree(descriptor);

  // The level above got default security: no INTERACTIVE entry of ours.
  ASSERT_EQ(::GetNamedSecurityInfoA((base + "\\maker").c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                    nullptr, &dacl, nullptr, &descriptor),
            ERROR_SUCCESS);
  EXPECT_EQ(Find(ReadAces(dacl), "S-1-5-4"), nullptr);
  ::LocalFree(descriptor);

  ::RemoveDirectoryA(target.c_str());
  ::RemoveDirectoryA((base + "\\maker").c_str());
  ::RemoveDirectoryA(base.c_str());
}

}  // namespace
