// Accounts from the settings, the entry the plugged-in keys select, the password requests and
// the account queries, over fake Windows accounts.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "credentialprovider/core/tests/core_test_support.h"

namespace {

using namespace CoreTest;
using Account = CredentialProvider::ICore::Account;
using Quorvel::Setting::V2::CKeyData;

const std::string kAlice = "S-1-5-21-1-2-3-1001";
const std::string kBob = "S-1-5-21-1-2-3-1002";
const std::string kMicrosoft = "S-1-5-21-1-2-3-1003";
const std::string kCarol = "S-1-5-21-9-9-9-500";
// "ドメイン" in code page 932: its lead bytes sort after every ASCII name.
const std::string kJapaneseDomain = "\x83\x68\x83\x81\x83\x43\x83\x93";

class Lookups : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    Testing::CFakeAccountApi& a = platform.accounts;
    a.accounts = {{L"alice", L"Alice Adams", UF_NORMAL_ACCOUNT, kAlice},
                  {L"bob", L"", UF_NORMAL_ACCOUNT, kBob},
                  {L"mika", L"Mika", UF_NORMAL_ACCOUNT, kMicrosoft, true, L"mika@example.com"}};
    a.names = {{"CORP\\carol", {kCarol, "CORP"}}, {"TESTPC\\alice", {kAlice, "TESTPC"}}};
  }
  void Join(bool joined) {
    platform.accounts.joinStatus = joined ? NetSetupDomainName : NetSetupWorkgroupName;
    platform.accounts.joinName = joined ? L"CORP" : L"WORKGROUP";
  }
  static Account Local(const std::string& sid) {
    Account account;
    account.name = sid;
    account.type = Account::kLocalAccount;
    account.sid = sid;
    return account;
  }
  static Account Domain(const std::string& domain, const std::string& user) {
    Account account;
    account.name = domain + "\\" + user;
    account.type = Account::kDomainAccount;
    account.domain = domain;
    account.user = user;
    return account;
  }
  static void AddAuth(Account& account, std::int32_t kind, const std::vector<std::uint16_t>& keys,
                      const char16_t* password = nullptr) {
    auto& auth = account.authData.emplace_back();
    auth.kind = kind;
    auth.keys = KeyIds(keys);
    if (password != nullptr) auth.password.Set(password);
  }
};

TEST_F(Lookups, AccountListFromTheSettingsAndThisPc) {
  struct Expected {
    std::string name;
    std::int32_t type;
    std::vector<std::int32_t> kinds;
  };
  struct Case {
    const char* name;
    std::int32_t keySignIn;
    bool joined;
    std::vector<CKeyData> entries;
    std::vector<Expected> accounts;
  };
  const std::u16string stored = u"pw";
  const Case cases[] = {
      {"key sign-in off", 0, true, {LocalEntry(kAlice, 1, KeyIds({1}))}, {}},
      {"two entries for one SID, a disabled one skipped",
       1,
       false,
       {LocalEntry(kAlice, 1, KeyIds({1}), &stored), LocalEntry(kAlice, 2, KeyIds({2})),
        LocalEntry(kAlice, 1, KeyIds({3}), nullptr, 0)},
       {{kAlice, 1, {1, 2}}}},
      {"a SID no account of this PC has", 1, true, {LocalEntry("S-1-5-21-1-2-3-9999", 1, KeyIds({1}))}, {}},
      {"domain entry on a PC in a workgroup", 1, false, {DomainEntry("CORP", "carol", 1, KeyIds({4}))}, {}},
      {"domain entry on a joined PC", 1, true, {DomainEntry("CORP", "carol", 2, KeyIds({4}))}, {{"CORP\\carol", 2, {2}}}},
      {"ascending byte order of the keys",
       1,
       true,
       {LocalEntry(kBob, 1, KeyIds({5})), DomainEntry(kJapaneseDomain, "dan", 1, KeyIds({6})),
        LocalEntry(kAlice, 2, KeyIds({7})), DomainEntry("CORP", "carol", 1, KeyIds({8}))},
       {{"CORP\\carol", 2, {1}}, {kAlice, 1, {2}}, {kBob, 1, {1}}, {kJapaneseDomain + "\\dan", 2, {1}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Join(c.joined);
    ASSERT_TRUE(SaveSettings(SettingsWith(c.keySignIn, c.entries)));
    NewCore();
    CredentialProvider::ICore::AccountList accounts;
    core->GetAccountList(accounts);
    ASSERT_EQ(accounts.size(), c.accounts.size());
    for (std::size_t i = 0; i < accounts.size(); ++i) {
      EXPECT_EQ(accounts[i].name, c.accounts[i].name);
      EXPECT_EQ(accounts[i].type, c.accounts[i].type);
      std::vector<std::int32_t> kinds;
      for (const auto& auth : accounts[i].authData) kinds.push_back(auth.kind);
      EXPECT_EQ(kinds, c.accounts[i].kinds);
    }
  }
  // The stored password travels with its entry.
  Join(false);
  ASSERT_TRUE(SaveSettings(SettingsWith(1, {LocalEntry(kAlice, 1, KeyIds({1}), &stored)})));
  NewCore();
  CredentialProvider::ICore::AccountList accounts;
  core->GetAccountList(accounts);
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_TRUE(accounts[0].authData[0].password.IsEqual(u"pw"));
  EXPECT_TRUE(accounts[0].authData[0].keys.IsEqual(KeyIds({1})));
}

// Key 1 was plugged in before watching began; keys 2 and 3 came afterwards.
class KeySelection : public Lookups {
 protected:
  void SetUp() override {
    Lookups::SetUp();
    Plug({1});
    NewCore();
    ASSERT_EQ(core->AddEventListener(&listener), 1);
    ASSERT_TRUE(PlugAndWait({1, 2, 3}));
  }
  CRecordingListener listener;
};

TEST_F(KeySelection, EntryTheKeysSelect) {
  struct Entry {
    std::int32_t kind;
    std::vector<std::uint16_t> keys;
    bool stored;
  };
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    int found;
    std::int64_t index;
    std::int32_t dialogKind;
  };
  const Case cases[] = {
      {"stored password, key inserted", {{1, {2}, true}}, 1, 0, 0},
      {"no stored password: first sign-in", {{1, {2}, false}}, 0, 0, 3},
      {"password asked each time", {{2, {2}, false}}, 0, 0, 2},
      {"key there before watching began", {{1, {1}, true}}, 0, -1, 0},
      {"one key there before, one inserted", {{1, {1, 2}, true}}, 1, 0, 0},
      {"key not plugged in", {{1, {4}, true}}, 0, -1, 0},
      {"unknown kind", {{3, {2}, true}}, 0, -1, 0},
      {"a found entry wins over an earlier dialog", {{2, {3}, false}, {1, {2}, false}, {1, {2, 3}, true}}, 1, 2, 0},
      {"the first dialog is kept", {{1, {2}, false}, {2, {3}, false}}, 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Account account = Local(kAlice);
    for (const Entry& e : c.entries) AddAuth(account, e.kind, e.keys, e.stored ? u"pw" : nullptr);
    std::int64_t index = 99;
    std::int32_t kind = 99;
    EXPECT_EQ(core->FindAuthData(account, index, kind), c.found);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(kind, c.dialogKind);
  }
}

TEST_F(KeySelection, AccountTheKeysSelect) {
  Account nothing = Local(kBob);
  AddAuth(nothing, 1, {1}, u"pw");
  Account dialog = Local(kBob);
  AddAuth(dialog, 2, {4}, nullptr);
  AddAuth(dialog, 2, {3}, nullptr);
  Account firstSignIn = Local(kBob);
  AddAuth(firstSignIn, 1, {2}, nullptr);
  Account found = Local(kAlice);
  AddAuth(found, 1, {2, 3}, u"pw");

  struct Case {
    const char* name;
    std::vector<const Account*> accounts;
    int result;
    std::int64_t account, entry;
    std::int32_t kind;
  };
  const Case cases[] = {
      {"a found entry wins", {&nothing, &firstSignIn, &found}, 1, 2, 0, 0},
      {"else the first dialog", {&nothing, &dialog, &firstSignIn}, 0, 1, 1, 2},
      {"nothing chosen leaves the outputs", {&nothing}, 0, 77, 77, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CredentialProvider::ICore::AccountList accounts;
    for (const Account* a : c.accounts) accounts.push_back(*a);
    std::int64_t account = 77, entry = 77;
    std::int32_t kind = 77;
    EXPECT_EQ(core->FindAccountAuthData(accounts, account, entry, kind), c.result);
    EXPECT_EQ(account, c.account);
    EXPECT_EQ(entry, c.entry);
    EXPECT_EQ(kind, c.kind);
  }
}

TEST_F(KeySelection, EntryOfACarriedValue) {
  Account account = Local(kAlice);
  AddAuth(account, 1, {4}, nullptr);
  AddAuth(account, 1, {2, 3}, nullptr);
  AddAuth(account, 2, {1}, nullptr);
  struct Case {
    const char* name;
    std::int32_t kind;
    std::u16string account;
    std::vector<std::uint16_t> keys;
    bool password;
    int result;
    std::int64_t index;
  };
  const Case cases[] = {
      {"kind 0 with its keys", 0, u"S-1-5-21-1-2-3-1001", {3, 2}, false, 1, 1},
      {"the name compares without case", 0, u"s-1-5-21-1-2-3-1001", {2, 3}, false, 1, 1},
      {"another account", 0, u"S-1-5-21-1-2-3-1002", {2, 3}, false, 0, -1},
      {"kind 0 without keys", 0, u"S-1-5-21-1-2-3-1001", {}, false, 0, -1},
      {"kind 1 needs a password", 1, u"S-1-5-21-1-2-3-1001", {2, 3}, false, 0, -1},
      {"kind 2 with both", 2, u"S-1-5-21-1-2-3-1001", {1}, true, 1, 2},
      {"kind 3 without a password", 3, u"S-1-5-21-1-2-3-1001", {1}, false, 0, -1},
      {"keys of no entry", 2, u"S-1-5-21-1-2-3-1001", {2}, true, 0, -1},
      {"entry whose keys are gone", 0, u"S-1-5-21-1-2-3-1001", {4}, false, 0, 0},
      {"unknown kind", 4, u"S-1-5-21-1-2-3-1001", {1}, true, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CredentialProvider::ICore::OneTimeData value;
    value.valueKind = c.kind;
    value.account = c.account;
    value.keys = KeyIds(c.keys);
    if (c.password) value.password.Set(u"typed");
    std::int64_t index = -1;
    EXPECT_EQ(core->FindAuthDataIndex(account, value, index), c.result);
    EXPECT_EQ(index, c.index);
  }
}

TEST_F(Lookups, PasswordRequests) {
  NewCore();
  CredentialProvider::ICore::InputPasswordParam param;
  ASSERT_EQ(core->BuildInputPasswordParam(Local(kAlice), 2, 5, param), S_OK);
  EXPECT_EQ(param.GetMode(), 2);
  ASSERT_EQ(param.GetUsers().size(), 1u);
  EXPECT_EQ(param.GetUsers()[0].GetAccount(), kAlice);
  EXPECT_EQ(param.GetUsers()[0].GetDisplayName(), "Alice Adams");
  EXPECT_EQ(param.GetUsers()[0].GetUserValue(), 5);

  EXPECT_EQ(core->BuildInputPasswordParam(Local("S-1-5-21-1-2-3-9999"), 2, 5, param), E_FAIL);
  EXPECT_TRUE(param.GetUsers().empty());

  const CredentialProvider::ICore::AccountList accounts = {Local(kBob), Local("S-1-5-21-1-2-3-9999"),
                                                          Domain("CORP", "carol")};
  ASSERT_EQ(core->BuildInputPasswordParamForAccounts(accounts, param), S_OK);
  EXPECT_EQ(param.GetMode(), 1);
  ASSERT_EQ(param.GetUsers().size(), 2u);
  EXPECT_EQ(param.GetUsers()[0].GetDisplayName(), "bob") << "an empty full name gives the account name";
  EXPECT_EQ(param.GetUsers()[1].GetAccount(), "CORP\\carol");
  EXPECT_EQ(param.GetUsers()[1].GetDisplayName(), "carol");
  for (const auto& user : param.GetUsers()) EXPECT_EQ(user.GetUserValue(), -1);

  EXPECT_EQ(core->BuildInputPasswordParamForAccounts({Local("S-1-5-21-1-2-3-9999")}, param), E_FAIL);
  EXPECT_TRUE(param.GetUsers().empty());
}

TEST_F(Lookups, AccountQueries) {
  NewCore();
  std::string text;
  int flag = -1;
  EXPECT_EQ(core->GetAccountSid(Local(kAlice), text), 1);
  EXPECT_EQ(text, kAlice);
  EXPECT_EQ(core->GetAccountSid(Domain("CORP", "carol"), text), 1);
  EXPECT_EQ(text, kCarol);
  EXPECT_EQ(core->GetAccountSid(Domain("CORP", "nobody"), text), 0);

  EXPECT_EQ(core->GetAccountQualifiedName(Local(kAlice), text), 1);
  EXPECT_EQ(text, "TESTPC\\alice");
  EXPECT_EQ(core->GetAccountQualifiedName(Local(kBob), text), 0) << "no name for that SID";
  EXPECT_EQ(core->GetAccountQualifiedName(Domain("CORP", "carol"), text), 1);
  EXPECT_EQ(text, "CORP\\carol");

  EXPECT_EQ(core->GetAccountDisplayName(Local(kAlice), text), 1);
  EXPECT_EQ(text, "Alice Adams");
  EXPECT_EQ(core->GetAccountDisplayName(Domain("CORP", "carol"), text), 1);
  EXPECT_EQ(text, "carol");

  EXPECT_EQ(core->IsLocalAccount(Local(kAlice), flag), 1);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(core->IsLocalAccount(Local(kMicrosoft), flag), 1);
  EXPECT_EQ(flag, 0) << "a Microsoft account";
  EXPECT_EQ(core->IsLocalAccount(Domain("CORP", "carol"), flag), 1);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(core->IsLocalAccount(Local("S-1-5-21-1-2-3-9999"), flag), 0);
  EXPECT_EQ(platform.accounts.Outstanding(), 0u);
  EXPECT_EQ(platform.accounts.badFrees, 0);
}

// The logon UI's user objects, as far as the core asks them.
class CFakeUser : public ICredentialProviderUser {
 public:
  explicit CFakeUser(std::wstring sid) : m_sid(std::move(sid)) {}
  ULONG references = 1;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  HRESULT STDMETHODCALLTYPE GetSid(LPWSTR* sid) override {
    const std::size_t bytes = (m_sid.size() + 1) * sizeof(wchar_t);
    *sid = static_cast<LPWSTR>(::CoTaskMemAlloc(bytes));
    std::memcpy(*sid, m_sid.c_str(), bytes);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetProviderID(GUID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetStringValue(REFPROPERTYKEY, LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetValue(REFPROPERTYKEY, PROPVARIANT*) override { return E_NOTIMPL; }

 private:
  std::wstring m_sid;
};

class CFakeUserArray : public ICredentialProviderUserArray {
 public:
  std::vector<CFakeUser*> users;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE SetProviderFilter(REFGUID) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetAccountOptions(CREDENTIAL_PROVIDER_ACCOUNT_OPTIONS*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCount(DWORD* count) override {
    *count = static_cast<DWORD>(users.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetAt(DWORD index, ICredentialProviderUser** user) override {
    if (index >= users.size()) return E_INVALIDARG;
    users[index]->AddRef();
    *user = users[index];
    return S_OK;
  }
};

TEST_F(Lookups, UserObjectOfAnAccount) {
  NewCore();
  CFakeUser bob(L"S-1-5-21-1-2-3-1002"), alice(L"S-1-5-21-1-2-3-1001");
  CFakeUserArray array;
  array.users = {&bob, &alice};
  ICredentialProviderUser* user = nullptr;
  // A SID written with a small "s" by another tool names the same account.
  EXPECT_EQ(core->FindCredentialProviderUser(&array, Local("s-1-5-21-1-2-3-1001"), &user), S_OK);
  EXPECT_EQ(user, &alice);
  EXPECT_EQ(alice.references, 2u) << "the caller gets one reference";
  EXPECT_EQ(bob.references, 1u) << "a user looked at and not taken kept a reference";
  alice.Release();

  EXPECT_EQ(core->FindCredentialProviderUser(&array, Local(kMicrosoft), &user), E_FAIL);
  EXPECT_EQ(user, nullptr);
  EXPECT_EQ(alice.references, 1u);
  EXPECT_EQ(core->FindCredentialProviderUser(&array, Domain("CORP", "carol"), &user), E_FAIL);
  EXPECT_EQ(core->FindCredentialProviderUser(nullptr, Local(kAlice), &user), E_INVALIDARG);
}

}  // namespace
