// The core's operations on the real data folder: the sign-in options, stored passwords, the
// last sign-in, access to the product's settings, and the two locks under dialog threads.
#include <mutex>
#include <thread>

#include "credentialprovider/core/tests/core_test_support.h"
#include "foundation/io/serializer.h"
#include "framework/scope_exit.h"
#include "productdata/datafolder/path_mgr.h"
#include "productdata/recordfile/encrypted_record_file.h"

namespace {

using namespace CoreTest;
using Account = CredentialProvider::ICore::Account;
using SignInData = CredentialProvider::ICore::SignInData;

const std::string kAlice = "S-1-5-21-1-2-3-1001";

SignInData Values(std::int32_t keySignIn, std::int32_t option, std::int32_t allowOther) {
  SignInData values;
  values.keySignIn = keySignIn;
  values.option = option;
  values.allowOther = allowOther;
  return values;
}

bool operator==(const SignInData& a, const SignInData& b) {
  return a.keySignIn == b.keySignIn && a.option == b.option && a.allowOther == b.allowOther;
}

// The fake accounts for several threads at once, as the system's calls are.
class CLockedAccountApi final : public Accounts::IAccountApi {
  template <class F>
  auto Locked(F f) -> decltype(f()) {
    std::lock_guard<std::mutex> guard(m_lock);
    return f();
  }

 public:
  explicit CLockedAccountApi(Accounts::IAccountApi& api) : m_api(api) {}
  NET_API_STATUS UserEnum(LPCWSTR s, DWORD l, DWORD f, LPBYTE* b, DWORD p, LPDWORD r, LPDWORD t, PDWORD h) override {
    return Locked([&] { return m_api.UserEnum(s, l, f, b, p, r, t, h); });
  }
  NET_API_STATUS UserGetInfo(LPCWSTR s, LPCWSTR u, DWORD l, LPBYTE* b) override {
    return Locked([&] { return m_api.UserGetInfo(s, u, l, b); });
  }
  NET_API_STATUS ApiBufferFree(LPVOID b) override { return Locked([&] { return m_api.ApiBufferFree(b); }); }
  NET_API_STATUS GetJoinInformation(LPCWSTR s, LPWSTR* n, PNETSETUP_JOIN_STATUS j) override {
    return Locked([&] { return m_api.GetJoinInformation(s, n, j); });
  }
  bool BindAadJoinInformation() override { return Locked([&] { return m_api.BindAadJoinInformation(); }); }
  HRESULT GetAadJoinInformation(LPCWSTR t, Accounts::DSREG_JOIN_INFO** i) override {
    return Locked([&] { return m_api.GetAadJoinInformation(t, i); });
  }
  void FreeAadJoinInformation(Accounts::DSREG_JOIN_INFO* i) override {
    Locked([&] {
      m_api.FreeAadJoinInformation(i);
      return 0;
    });
  }
  BOOL SidToStringSid(PSID s, LPSTR* t) override { return Locked([&] { return m_api.SidToStringSid(s, t); }); }
  BOOL StringSidToSid(LPCSTR t, PSID* s) override { return Locked([&] { return m_api.StringSidToSid(t, s); }); }
  HLOCAL LocalMemoryFree(HLOCAL m) override { return Locked([&] { return m_api.LocalMemoryFree(m); }); }
  BOOL LookupAccountSid(LPCSTR y, PSID s, LPSTR n, LPDWORD ns, LPSTR d, LPDWORD ds, PSID_NAME_USE u) override {
    return Locked([&] { return m_api.LookupAccountSid(y, s, n, ns, d, ds, u); });
  }
  BOOL LookupAccountName(LPCSTR y, LPCSTR n, PSID s, LPDWORD ss, LPSTR d, LPDWORD ds, PSID_NAME_USE u) override {
    return Locked([&] { return m_api.LookupAccountName(y, n, s, ss, d, ds, u); });
  }
  DWORD LastError() override { return Locked([&] { return m_api.LastError(); }); }
  BOOL EnumerateSessions(HANDLE s, PWTS_SESSION_INFOA* i, DWORD* c) override {
    return Locked([&] { return m_api.EnumerateSessions(s, i, c); });
  }
  BOOL QuerySessionInformation(HANDLE s, DWORD i, WTS_INFO_CLASS c, LPSTR* b, DWORD* n) override {
    return Locked([&] { return m_api.QuerySessionInformation(s, i, c, b, n); });
  }
  void FreeSessionMemory(PVOID m) override {
    Locked([&] {
      m_api.FreeSessionMemory(m);
      return 0;
    });
  }
  HANDLE OpenServer(LPSTR n) override { return Locked([&] { return m_api.OpenServer(n); }); }
  void CloseServer(HANDLE s) override {
    Locked([&] {
      m_api.CloseServer(s);
      return 0;
    });
  }
  BOOL DisconnectSession(HANDLE s, DWORD i, BOOL w) override {
    return Locked([&] { return m_api.DisconnectSession(s, i, w); });
  }
  BOOL ComputerName(LPSTR b, LPDWORD s) override { return Locked([&] { return m_api.ComputerName(b, s); }); }

 private:
  Accounts::IAccountApi& m_api;
  std::mutex m_lock;
};

class CoreSettings : public CoreFixture {
 protected:
  const CQuorvelPathMgr paths;
  SignInData Stored() {
    Quorvel::Setting::V3::CData settings;
    EXPECT_TRUE(LoadSettings(settings));
    return settings.signIn;
  }
  SignInData Working() {
    SignInData values;
    core->GetSignInData(values);
    return values;
  }
};

TEST_F(CoreSettings, SignInValuesAreWrittenOnlyWhereTheyChanged) {
  Quorvel::Setting::V3::CData settings = SettingsWith(1, {});
  settings.signIn.option = 0;
  settings.signIn.allowOther = 0;
  ASSERT_TRUE(SaveSettings(settings));
  NewCore();
  const SignInData shown = Working();
  ASSERT_TRUE(shown == Values(1, 0, 0));

  const std::vector<unsigned char> before = ReadBytes(paths.GetSettingFilePath());
  EXPECT_EQ(core->SetSignInData(shown, shown), 1);
  EXPECT_EQ(ReadBytes(paths.GetSettingFilePath()), before) << "nothing changed, yet the file was written";

  EXPECT_EQ(core->SetSignInData(shown, Values(1, 0, 1)), 1);
  EXPECT_TRUE(Stored() == Values(1, 0, 1));
  EXPECT_TRUE(Working() == Values(1, 0, 1));
}

TEST_F(CoreSettings, NewerFileKeepsWhatTheDialogDidNotChange) {
  ASSERT_TRUE(SaveSettings(SettingsWith(1, {})));
  NewCore();
  const SignInData shown = Working();
  // Meanwhile another writer (the service's import) turns key sign-in off.
  Quorvel::Setting::V3::CData newer;
  ASSERT_TRUE(LoadSettings(newer));
  newer.signIn.keySignIn = 0;
  ASSERT_TRUE(SaveSettings(newer));

  SignInData wanted = shown;
  wanted.allowOther = shown.allowOther == 1 ? 0 : 1;
  EXPECT_EQ(core->SetSignInData(shown, wanted), 1);
  EXPECT_TRUE(Stored() == Values(0, shown.option, wanted.allowOther));
  EXPECT_TRUE(Working() == Values(0, shown.option, wanted.allowOther));
}

TEST_F(CoreSettings, UnreadableFileChangesNothing) {
  ASSERT_TRUE(SaveSettings(SettingsWith(1, {})));
  NewCore();
  const SignInData shown = Working();
  const std::vector<unsigned char> damaged = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  ASSERT_TRUE(WriteBytes(paths.GetSettingFilePath(), damaged));
  EXPECT_EQ(core->SetSignInData(shown, Values(0, 1, 0)), 0);
  EXPECT_TRUE(Working() == shown);
  EXPECT_EQ(ReadBytes(paths.GetSettingFilePath()), damaged);
}

TEST_F(CoreSettings, TypedPasswordIsStoredOnlyInTheEntryThatSignsInWithIt) {
  const std::u16string old = u"old";
  struct Case {
    const char* name;
    Quorvel::Setting::V2::CKeyData entry;
    std::string accountSid;
    std::int32_t kind;
    std::u16string typed;
    int onlyReplace;
    std::int64_t index;
    int result;
    const char16_t* storedAfter;  // nullptr: none stored
    bool written;
  };
  const Case cases[] = {
      {"replaces a stored one", LocalEntry(kAlice, 1, KeyIds({1}), &old), kAlice, 1, u"new", 1, 0, 1, u"new", true},
      {"only replaces", LocalEntry(kAlice, 1, KeyIds({1})), kAlice, 1, u"new", 1, 0, 1, nullptr, false},
      {"first one stored", LocalEntry(kAlice, 1, KeyIds({1})), kAlice, 1, u"new", 0, 0, 1, u"new", true},
      {"an empty password is a password", LocalEntry(kAlice, 1, KeyIds({1})), kAlice, 1, u"", 0, 0, 1, u"", true},
      {"asked each time", LocalEntry(kAlice, 2, KeyIds({1})), kAlice, 2, u"new", 0, 0, 1, nullptr, false},
      {"disabled entry", LocalEntry(kAlice, 1, KeyIds({1}), nullptr, 0), kAlice, 1, u"new", 0, 0, 1, nullptr, false},
      {"SID differs in case", LocalEntry(kAlice, 1, KeyIds({1})), "s-1-5-21-1-2-3-1001", 1, u"new", 0, 0, 1, nullptr,
       false},
      {"same password", LocalEntry(kAlice, 1, KeyIds({1}), &old), kAlice, 1, u"old", 0, 0, 1, u"old", false},
      {"no such auth entry", LocalEntry(kAlice, 1, KeyIds({1}), &old), kAlice, 1, u"new", 0, 1, 0, u"old", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemoveDataFiles();
    ASSERT_TRUE(SaveSettings(SettingsWith(1, {LocalEntry(kAlice, 1, KeyIds({7}), &old), c.entry})));
    NewCore();
    Account account;
    account.name = c.accountSid;
    account.type = Account::kLocalAccount;
    account.sid = c.accountSid;
    auto& auth = account.authData.emplace_back();
    auth.kind = c.kind;
    auth.keys = KeyIds({1});
    Secure::CPasswordBuffer typed;
    typed.Set(c.typed);

    const std::vector<unsigned char> before = ReadBytes(paths.GetSettingFilePath());
    EXPECT_EQ(core->UpdateStoredPassword(account, c.index, typed, c.onlyReplace), c.result);
    EXPECT_EQ(ReadBytes(paths.GetSettingFilePath()) != before, c.written);
    Quorvel::Setting::V3::CData stored;
    ASSERT_TRUE(LoadSettings(stored));
    ASSERT_EQ(stored.keyList.GetCount(), 2u);
    auto other = stored.keyList.begin();
    auto entry = std::next(other);
    EXPECT_TRUE(other->signIn.password.IsEqual(u"old")) << "another entry changed";
    if (c.storedAfter == nullptr) {
      EXPECT_TRUE(entry->signIn.password.IsEmpty());
    } else {
      EXPECT_FALSE(entry->signIn.password.IsEmpty());
      EXPECT_EQ(PasswordOf(entry->signIn.password), c.storedAfter);
    }
  }
}

// The payload of signIn.dat, opened with the machine record.
std::vector<unsigned char> LastSignInPayload() {
  struct CRaw : Object::CObjectWindowsImpl<IO::CDeserializerStreamReaderImpl> {
    std::vector<unsigned char> payload;
    void Parse(bool) override {
      unsigned char byte;
      while (m_input->Read(&byte, 1) == 1) payload.push_back(byte);
    }
  };
  Object::CObject<CRaw> raw(new CRaw);
  const Quorvel::MachineID::CData machine = TestMachine();
  Quorvel::RecordFile::CEncryptedRecordFile(CQuorvelPathMgr().GetSignInFilePath(), machine).Read(*raw);
  return raw->payload;
}

// The record's layout: version 0x00010000, the SID as a UTF-16 string, then the keys.
std::vector<unsigned char> LastSignInStart(const std::string& sid) {
  std::vector<unsigned char> bytes = {0, 0, 1, 0};
  const std::uint32_t length = static_cast<std::uint32_t>(sid.size() * 2);
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(length >> (8 * i)));
  for (char c : sid) {
    bytes.push_back(static_cast<unsigned char>(c));
    bytes.push_back(0);
  }
  return bytes;
}

TEST_F(CoreSettings, LastSignInRecordsTheAccountsSid) {
  platform.accounts.names = {{"CORP\\carol", {"S-1-5-21-9-9-9-500", "CORP"}}};
  NewCore();
  struct Case {
    const char* name;
    std::int32_t type;
    std::string domain, user;
    const char* recorded;  // nullptr: no file
  };
  const Case cases[] = {
      {"local account", 1, "", "", "S-1-5-21-1-2-3-1001"},
      {"domain account", 2, "CORP", "carol", "S-1-5-21-9-9-9-500"},
      {"domain account the look-up does not know", 2, "CORP", "nobody", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core->DeleteLastSignIn();
    Account account;
    account.type = c.type;
    account.sid = c.type == 1 ? kAlice : "";
    account.domain = c.domain;
    account.user = c.user;
    account.authData.emplace_back().keys = KeyIds({1});
    core->RecordLastSignIn(account, 0);
    if (c.recorded == nullptr) {
      EXPECT_FALSE(Exists(CQuorvelPathMgr().GetSignInFilePath()));
      continue;
    }
    const std::vector<unsigned char> payload = LastSignInPayload();
    const std::vector<unsigned char> start = LastSignInStart(c.recorded);
    ASSERT_GE(payload.size(), start.size());
    EXPECT_TRUE(std::equal(start.begin(), start.end(), payload.begin()));
  }
  Account local;
  local.type = Account::kLocalAccount;
  local.sid = kAlice;
  local.authData.emplace_back();
  core->RecordLastSignIn(local, 0);
  ASSERT_TRUE(Exists(CQuorvelPathMgr().GetSignInFilePath()));
  EXPECT_NE(core->DeleteLastSignIn(), 0);
  EXPECT_FALSE(Exists(CQuorvelPathMgr().GetSignInFilePath()));
}

TEST_F(CoreSettings, SettingsAccessByKeyOrPassword) {
  struct Case {
    const char* name;
    std::int32_t passwordEnabled;
    std::int32_t mode;
    bool keyPlugged;
    const char* password;  // nullptr: none typed
    int result;
  };
  const Case cases[] = {
      {"no lock password, key present", 0, 0, true, nullptr, 0},
      {"no lock password, no key", 0, 0, false, nullptr, 2},
      {"key or password: the password", 1, 1, false, "secret", 0},
      {"key or password: a wrong one", 1, 1, false, "guess", 1},
      {"key or password: the key", 1, 1, true, nullptr, 0},
      {"key and password: the key alone", 1, 2, true, nullptr, 2},
      {"key and password: both", 1, 2, true, "secret", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Quorvel::Setting::V3::CData settings = SettingsWith(1, {LocalEntry(kAlice, 1, KeyIds({1}))});
    settings.password.enabled = c.passwordEnabled;
    settings.password.mode = c.mode;
    settings.password.digest = "5EBE2294ECD0E0F08EAB7690D2A6EE69";  // MD5 of "secret"
    ASSERT_TRUE(SaveSettings(settings));
    Plug({});
    NewCore();
    CRecordingListener listener;
    ASSERT_EQ(core->AddEventListener(&listener), 1);
    if (c.keyPlugged) {
      ASSERT_TRUE(PlugAndWait({1}));
    }
    const std::string typed = c.password != nullptr ? c.password : "";
    EXPECT_EQ(core->AuthorizeSettingsAccess(c.password != nullptr ? &typed : nullptr), c.result);
    core->RemoveEventListener(&listener);
  }
}

TEST_F(CoreSettings, DialogThreadsAndTheOwnerThreadShareTheLocks) {
  platform.accounts.accounts = {{L"alice", L"Alice", UF_NORMAL_ACCOUNT, kAlice}};
  CLockedAccountApi accounts(platform.accounts);
  CredentialProvider::Platform().accounts = &accounts;
  const auto restore = Framework::ScopeExit([this]() noexcept { CredentialProvider::Platform().accounts = &platform.accounts; });
  ASSERT_TRUE(SaveSettings(SettingsWith(1, {LocalEntry(kAlice, 1, KeyIds({1}))})));
  Plug({1});
  NewCore();
  CRecordingListener listener;
  ASSERT_EQ(core->AddEventListener(&listener), 1);
  Account account;
  account.name = kAlice;
  account.type = Account::kLocalAccount;
  account.sid = kAlice;
  account.authData.emplace_back().keys = KeyIds({1});

  std::atomic<bool> stop{false};
  std::atomic<int> finished{0};
  std::atomic<int> rounds{0};
  std::atomic<int> failures{0};
  std::vector<std::thread> dialogs;
  dialogs.emplace_back([&] {
    for (int i = 0; !stop; ++i, ++rounds) {
      SignInData shown;
      core->GetSignInData(shown);
      SignInData wanted = shown;
      wanted.allowOther = i % 2;
      if (core->SetSignInData(shown, wanted) != 1) ++failures;
    }
    ++finished;
  });
  dialogs.emplace_back([&] {
    for (; !stop; ++rounds) {
      if (core->AuthorizeSettingsAccess(nullptr) != 0) ++failures;  // key 1 is present
    }
    ++finished;
  });
  dialogs.emplace_back([&] {
    for (; !stop; ++rounds) {
      CredentialProvider::ICore::InputPasswordParam param;
      if (core->BuildInputPasswordParam(account, 1, 0, param) != S_OK) ++failures;
    }
    ++finished;
  });
  const ULONGLONG start = ::GetTickCount64();
  int ownerRounds = 0;
  while (::GetTickCount64() - start < 1500) {
    CredentialProvider::ICore::AccountList accounts;
    core->GetAccountList(accounts);
    std::int64_t index;
    std::int32_t kind;
    core->FindAuthData(account, index, kind);
    core->UpdateUsbLists();
    if (core->MatchRegisteredKeys(KeyIds({1})) != 1) ++failures;
    ++ownerRounds;
  }
  stop = true;
  const bool allEnded = PumpUntil([&] { return finished == 3; }, 20000);
  for (auto& dialog : dialogs) {
    if (allEnded) {
      dialog.join();
    } else {
      dialog.detach();  // stuck on a lock: the failure below says so
    }
  }
  ASSERT_TRUE(allEnded) << "a dialog thread waited for a lock too long";
  EXPECT_EQ(failures, 0);
  EXPECT_GT(rounds, 3);
  EXPECT_GT(ownerRounds, 3);
  core->RemoveEventListener(&listener);
}

}  // namespace
