// The account and session functions over a scripted Windows: which accounts are kept, how the
// map and the list are filled, the join name, SID look-ups and the session queries. Every case
// also checks that each buffer the calls handed out was freed exactly once.
#include <gtest/gtest.h>

#include "productdata/accounts/accounts.h"
#include "testing/accountsfake/fake_account_api.h"

namespace {

using Accounts::SidMap;
using Testing::CFakeAccountApi;
using Testing::FakeAccount;

class AccountsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_EQ(api.Outstanding(), 0u) << "buffers left unfreed";
    EXPECT_EQ(api.badFrees, 0) << "a buffer was freed twice or with the wrong call";
  }
  CFakeAccountApi api;
};

TEST_F(AccountsTest, MapAndListKeepOnlyUsableAccounts) {
  api.accounts = {
      {L"alice", L"Alice A", UF_NORMAL_ACCOUNT, "S-1-5-21-1-1001"},
      {L"disabled", L"", UF_NORMAL_ACCOUNT | UF_ACCOUNTDISABLE, "S-1-5-21-1-1002"},
      {L"locked", L"", UF_NORMAL_ACCOUNT | UF_LOCKOUT, "S-1-5-21-1-1003"},
      {L"homegroupuser$", L"", UF_NORMAL_ACCOUNT, "S-1-5-21-1-1004"},
      {L"machine$", L"", UF_WORKSTATION_TRUST_ACCOUNT, "S-1-5-21-1-1005"},
      {L"nosid", L"", UF_NORMAL_ACCOUNT, ""},
      {L"bob", L"", UF_NORMAL_ACCOUNT, "S-1-5-21-1-1006", true, L"bob@example.com"},
      // U+00A5 would best-fit to a backslash in code page 932: such a name is no name.
      {L"ya\u00a5n", L"", UF_NORMAL_ACCOUNT, "S-1-5-21-1-1007"},
      {L"\u30df\u30eb", L"", UF_NORMAL_ACCOUNT, "S-1-5-21-1-1008"},
  };
  api.pageSize = 2;  // several NetUserEnum pages

  SidMap map;
  EXPECT_EQ(Accounts::GetLocalUserSidMap(map, api), 1);
  const SidMap expected = {
      {"alice", "S-1-5-21-1-1001"},
      {"bob", "S-1-5-21-1-1006"},
      {"bob@example.com", "S-1-5-21-1-1006"},
      {"\x83\x7e\x83\x8b", "S-1-5-21-1-1008"},
  };
  EXPECT_EQ(map, expected);

  std::vector<std::string> list;
  EXPECT_EQ(Accounts::GetLocalUserSidList(list, api), 1);
  EXPECT_EQ(list, (std::vector<std::string>{"S-1-5-21-1-1001", "S-1-5-21-1-1006", "S-1-5-21-1-1007",
                                            "S-1-5-21-1-1008"}));
}

TEST_F(AccountsTest, MapKeepsTheFirstValueAndSurvivesAMissingLevel24) {
  api.accounts = {
      {L"carol", L"", UF_NORMAL_ACCOUNT, "S-1-5-21-1-2001", true, L"dave"},
      {L"dave", L"", UF_NORMAL_ACCOUNT, "S-1-5-21-1-2002"},
  };
  SidMap map;
  EXPECT_EQ(Accounts::GetLocalUserSidMap(map, api), 1);
  EXPECT_EQ(map.at("dave"), "S-1-5-21-1-2001") << "the principal name came first and keeps its value";

  api.level24Fails = true;
  EXPECT_EQ(Accounts::GetLocalUserSidMap(map, api), 1);
  EXPECT_EQ(map, (SidMap{{"carol", "S-1-5-21-1-2001"}, {"dave", "S-1-5-21-1-2002"}}));
}

TEST_F(AccountsTest, EmptyOrFailingEnumerationGivesNothing) {
  SidMap map{{"stale", "S-1-0"}};
  std::vector<std::string> list{"stale"};
  EXPECT_EQ(Accounts::GetLocalUserSidMap(map, api), 0);
  EXPECT_TRUE(map.empty());
  api.accounts = {{L"alice", L"", UF_NORMAL_ACCOUNT, "S-1-5-21-1-1001"}};
  api.enumStatus = ERROR_ACCESS_DENIED;
  EXPECT_EQ(Accounts::GetLocalUserSidList(list, api), 0);
  EXPECT_TRUE(list.empty());
}

TEST_F(AccountsTest, JoinedDomainName) {
  struct Case {
    const char* name;
    NET_API_STATUS joinResult;
    NETSETUP_JOIN_STATUS status;
    bool bindable;
    HRESULT aadResult;
    Accounts::DSREG_JOIN_TYPE joinType;
    int result;
    std::string joined;
  };
  const Case cases[] = {
      {"domain", NERR_Success, NetSetupDomainName, true, S_OK, Accounts::DSREG_UNKNOWN_JOIN, 1, "CORP"},
      {"workgroup, no Azure AD", NERR_Success, NetSetupWorkgroupName, true, S_OK, Accounts::DSREG_UNKNOWN_JOIN, 0, ""},
      {"Azure AD device join", NERR_Success, NetSetupWorkgroupName, true, S_OK, Accounts::DSREG_DEVICE_JOIN, 1, "AzureAD"},
      {"only workplace-joined", NERR_Success, NetSetupWorkgroupName, true, S_OK, Accounts::DSREG_WORKPLACE_JOIN, 0, ""},
      {"no Azure AD functions", ERROR_ACCESS_DENIED, NetSetupUnknownStatus, false, S_OK, Accounts::DSREG_DEVICE_JOIN, 0, ""},
      {"Azure AD query fails", ERROR_ACCESS_DENIED, NetSetupUnknownStatus, true, E_FAIL, Accounts::DSREG_DEVICE_JOIN, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    api.joinResult = c.joinResult;
    api.joinStatus = c.status;
    api.joinName = L"CORP";
    api.aadBindable = c.bindable;
    api.aadResult = c.aadResult;
    api.aadJoinType = c.joinType;
    std::string name = "stale";
    EXPECT_EQ(Accounts::GetJoinedDomainName(name, api) != 0, c.result != 0);
    EXPECT_EQ(name, c.joined);
  }
}

TEST_F(AccountsTest, LookupsBySidAmongLocalAccounts) {
  api.accounts = {
      {L"alice", L"Alice A", UF_NORMAL_ACCOUNT | UF_ACCOUNTDISABLE, "S-1-5-21-1-1001"},
      {L"bob", L"", UF_NORMAL_ACCOUNT, "S-1-5-21-1-1006", true, L"bob@example.com"},
  };
  int flag = 7;
  EXPECT_EQ(Accounts::IsLocalAccountBySid("s-1-5-21-1-1001", flag, api), 1) << "any normal account, SID case ignored";
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(Accounts::IsLocalAccountBySid("S-1-5-21-1-1006", flag, api), 1);
  EXPECT_EQ(flag, 0) << "a Microsoft account";
  flag = 7;
  EXPECT_EQ(Accounts::IsLocalAccountBySid("S-1-5-21-1-9999", flag, api), 0);
  EXPECT_EQ(flag, 7);

  std::string name;
  EXPECT_EQ(Accounts::GetUserFullNameBySid("S-1-5-21-1-1001", name, api), 1);
  EXPECT_EQ(name, "Alice A");
  EXPECT_EQ(Accounts::GetUserFullNameBySid("S-1-5-21-1-1006", name, api), 1);
  EXPECT_EQ(name, "bob") << "no full name: the account name";
  EXPECT_EQ(Accounts::GetUserFullNameBySid("S-1-5-21-1-9999", name, api), 0);
  EXPECT_EQ(name, "");
}

TEST_F(AccountsTest, NameAndSidTranslation) {
  api.names = {
      {"TESTPC\\alice", {"S-1-5-21-1-1001", "TESTPC", SidTypeUser}},
      {"Administrators", {"S-1-5-32-544", "BUILTIN", SidTypeAlias}},
  };
  std::string sid, domain = "stale";
  EXPECT_EQ(Accounts::LookupSidByName("testpc\\ALICE", sid, &domain, api), 1);
  EXPECT_EQ(sid, "S-1-5-21-1-1001");
  EXPECT_EQ(domain, "TESTPC");
  EXPECT_EQ(Accounts::LookupSidByName("Administrators", sid, &domain, api), 0) << "not a user";
  EXPECT_EQ(sid, "");
  EXPECT_EQ(domain, "");
  EXPECT_EQ(Accounts::LookupSidByName("nobody", sid, nullptr, api), 0);

  std::string user = "stale";
  EXPECT_EQ(Accounts::LookupNameBySid("S-1-5-21-1-1001", user, &domain, api), 1);
  EXPECT_EQ(user, "alice");
  EXPECT_EQ(domain, "TESTPC");
  EXPECT_EQ(Accounts::LookupNameBySid("S-1-5-32-544", user, &domain, api), 0);
  EXPECT_EQ(user, "");
  EXPECT_EQ(Accounts::LookupNameBySid("not a sid", user, nullptr, api), 0);
}

TEST_F(AccountsTest, SessionsWithAUserAreCounted) {
  api.sessions = {{0, "", ""}, {1, "alice", "TESTPC"}, {2, "bob", "CORP"}, {3, "", ""}};
  EXPECT_EQ(Accounts::CountUserSessions(api), 2);
  api.enumerateSessionsFails = true;
  EXPECT_EQ(Accounts::CountUserSessions(api), 0);
}

TEST_F(AccountsTest, SessionUserOfADomainAccountIsLookedUpQualified) {
  struct Case {
    const char* name;
    std::string sessionDomain;
    std::map<std::string, Testing::FakeNamedAccount> names;
    int result;
    std::string sid;
  };
  const Case cases[] = {
      {"domain user with a same-named local account", "CORP",
       {{"CORP\\alice", {"S-1-5-21-9-500", "CORP"}}, {"alice", {"S-1-5-21-1-1001", "TESTPC"}}}, 1, "S-1-5-21-9-500"},
      {"domain user unknown to the domain is not taken for the local one", "CORP",
       {{"alice", {"S-1-5-21-1-1001", "TESTPC"}}}, 0, ""},
      {"local account by its bare name", "TESTPC", {{"alice", {"S-1-5-21-1-1001", "TESTPC"}}}, 1, "S-1-5-21-1-1001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    api.sessions = {{1, "alice", c.sessionDomain, WTSActive}};
    api.names = c.names;
    std::string sid, qualified;
    DWORD state = 99;
    EXPECT_EQ(Accounts::GetSessionUserName(&sid, &qualified, &state, api), c.result);
    EXPECT_EQ(sid, c.sid);
    EXPECT_EQ(qualified, c.sessionDomain + "\\alice");
    if (c.result == 1) {
      EXPECT_EQ(state, static_cast<DWORD>(WTSActive));
    }
  }
}

TEST_F(AccountsTest, SessionUserNameEdgeCases) {
  EXPECT_EQ(Accounts::GetSessionUserName(nullptr, nullptr, nullptr, api), 1);
  EXPECT_EQ(api.sessionQueries, 0) << "nothing asked, nothing queried";

  api.sessions = {{1, "", "TESTPC", WTSActive}};
  std::string qualified = "stale";
  EXPECT_EQ(Accounts::GetSessionUserName(nullptr, &qualified, nullptr, api), 0) << "no user signed in";

  api.sessions = {{1, "alice", "TESTPC", WTSConnected}};
  api.connectStateFails = true;
  DWORD state = 99;
  EXPECT_EQ(Accounts::GetSessionUserName(nullptr, nullptr, &state, api), 0);
  EXPECT_EQ(state, static_cast<DWORD>(WTSDisconnected));
  api.connectStateFails = false;
  EXPECT_EQ(Accounts::GetSessionUserName(nullptr, nullptr, &state, api), 1);
  EXPECT_EQ(state, static_cast<DWORD>(WTSConnected));
}

TEST_F(AccountsTest, DisconnectingTheCurrentSession) {
  struct Case {
    const char* what;
    bool openFails;
    bool disconnectFails;
    int result;
    std::size_t disconnects;
  };
  const Case cases[] = {
      {"disconnected", false, false, 1, 1},
      {"the server cannot be opened", true, false, 0, 0},
      {"the disconnection fails", false, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CFakeAccountApi fake;
    fake.openServerFails = c.openFails;
    fake.disconnectFails = c.disconnectFails;
    EXPECT_EQ(Accounts::DisconnectCurrentSession(fake), c.result);
    EXPECT_EQ(fake.openedServers, std::vector<std::string>{""}) << "this PC's server, by its empty name";
    ASSERT_EQ(fake.disconnects.size(), c.disconnects);
    if (c.disconnects == 1) {
      EXPECT_EQ(fake.disconnects[0].first, WTS_CURRENT_SESSION);
      EXPECT_EQ(fake.disconnects[0].second, FALSE) << "the provider does not wait for the switch";
    }
    EXPECT_EQ(fake.closedServers, c.openFails ? 0 : 1);
    EXPECT_EQ(fake.Outstanding(), 0u);
    EXPECT_EQ(fake.badFrees, 0);
  }
}

}  // namespace
