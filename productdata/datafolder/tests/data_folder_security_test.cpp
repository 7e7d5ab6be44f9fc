// Under Wine: the data folder's access list, read back from the descriptor that is passed to
// CreateDirectory and from the folder that was created with it.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "productdata/datafolder/data_folder_security.h"
#include "productdata/datafolder/folder_chain.h"
#include "productdata/datafolder/path_mgr.h"
#include "productdata/datafolder/win32_folder_creator.h"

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

struct Passed {
  std::string path;
  bool secured;
  std::vector<Ace> aces;
  BOOL inheritHandle;
};

BOOL RecordingCreateDirectory(LPCSTR path, LPSECURITY_ATTRIBUTES attributes, void* context) {
  auto& passed = *static_cast<std::vector<Passed>*>(context);
  Passed call{path, attributes != nullptr, {}, FALSE};
  if (attributes != nullptr) {
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    ::GetSecurityDescriptorDacl(attributes->lpSecurityDescriptor, &present, &dacl, &defaulted);
    call.aces = ReadAces(dacl);
    call.inheritHandle = attributes->bInheritHandle;
  }
  passed.push_back(call);
  return ::CreateDirectoryA(path, attributes);
}

// Wine stores a folder's list in its own way (it rewrites CREATOR OWNER and drops entries), so the
// list is checked where it is handed to CreateDirectory.
TEST(DataFolderSecurity, OnlyTheDataFolderItselfIsCreatedWithTheList) {
  // A folder of this test program's own, so parallel tests never meet.
  char temp[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, temp);
  const std::string base = RemoveTrailingBackslash(temp) + "\\datafolder_security_test_" + std::to_string(sizeof(void*) * 8);
  const std::string maker = base + "\\maker";
  const std::string target = maker + "\\Tavi \x83\x7e\x83\x8b\x83\x5f\x83\x93 Pro";
  const auto clean = [&] {
    ::RemoveDirectoryA(target.c_str());
    ::RemoveDirectoryA(maker.c_str());
    ::RemoveDirectoryA(base.c_str());
  };
  clean();
  ASSERT_TRUE(::CreateDirectoryA(base.c_str(), nullptr));

  std::vector<Passed> passed;
  auto creator = Quorvel::DataFolder::MakeWin32FolderCreator(&RecordingCreateDirectory, &passed);
  EXPECT_NE(Quorvel::DataFolder::CreateFolderChain(target, *creator, base), 0);
  EXPECT_NE(::GetFileAttributesA(target.c_str()), INVALID_FILE_ATTRIBUTES);
  ASSERT_EQ(passed.size(), 2u);
  EXPECT_EQ(passed[0].path, maker);
  EXPECT_FALSE(passed[0].secured);
  EXPECT_EQ(passed[1].path, target);
  EXPECT_TRUE(passed[1].secured);
  EXPECT_FALSE(passed[1].inheritHandle);
  EXPECT_EQ(passed[1].aces.size(), 4u);
  ExpectTheFourEntries(passed[1].aces);

  // Once it exists nothing is created, and its list is left alone.
  passed.clear();
  EXPECT_NE(Quorvel::DataFolder::CreateFolderChain(target, *creator, base), 0);
  EXPECT_TRUE(passed.empty());
  clean();
}

}  // namespace
