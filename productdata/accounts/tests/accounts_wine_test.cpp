// The real account and session calls under Wine: the current user is found by name and back,
// and the session reports that user.
#include <gtest/gtest.h>

#include <windows.h>

#include "productdata/accounts/accounts.h"

namespace {

std::string CurrentUser() {
  char name[256] = {};
  DWORD size = sizeof(name);
  return GetUserNameA(name, &size) ? std::string(name) : std::string();
}

TEST(AccountsUnderWine, CurrentUserTranslatesToASidAndBack) {
  const std::string user = CurrentUser();
  ASSERT_FALSE(user.empty());
  std::string sid, domain;
  ASSERT_EQ(Accounts::LookupSidByName(user, sid, &domain), 1);
  EXPECT_EQ(sid.rfind("S-1-5-", 0), 0u) << sid;
  EXPECT_FALSE(domain.empty());

  std::string back, backDomain;
  ASSERT_EQ(Accounts::LookupNameBySid(sid, back, &backDomain), 1);
  EXPECT_EQ(lstrcmpiA(back.c_str(), user.c_str()), 0) << back;
  EXPECT_EQ(lstrcmpiA(backDomain.c_str(), domain.c_str()), 0) << backDomain;
}

TEST(AccountsUnderWine, SessionTextNamesTheCurrentUser) {
  std::string text;
  ASSERT_EQ(Accounts::QuerySessionText(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION, WTSUserName, text), 1);
  EXPECT_EQ(lstrcmpiA(text.c_str(), CurrentUser().c_str()), 0) << text;
}

TEST(AccountsUnderWine, EnumerationBasedQueriesComeBackEmptyWithoutCrashing) {
  // Wine fails the account levels these need; on Windows they list the PC's accounts.
  Accounts::SidMap map;
  std::vector<std::string> list;
  EXPECT_EQ(Accounts::GetLocalUserSidMap(map), 0);
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(Accounts::GetLocalUserSidList(list), 0);
  EXPECT_TRUE(list.empty());
}

}  // namespace
