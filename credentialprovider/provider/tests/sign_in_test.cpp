// Sign-in and unlock as the logon UI plays them against the DLL: which tile appears, whether it
// signs in by itself, what its serialization carries, and what follows a refused sign-in.
#include <thread>

#include "credentialprovider/interfaces/class_ids.h"
#include "credentialprovider/provider/tests/expected_tile_texts.h"
#include "credentialprovider/provider/tests/provider_scene.h"
#include "productdata/datafolder/path_mgr.h"
#include "productdata/signin/onetime_manager.h"

namespace {

using namespace ProviderTest;
using LogonReplay::CDialogScript;
using LogonReplay::CDialogStart;
using Testing::CFakeLogonApi;

const std::u16string kProductName = ExpectedText(5018);
const std::u16string kLocked = ExpectedText(5017);
const std::u16string kKeyOrPasswordWrong = ExpectedText(5021);
const std::u16string kKeySignInRefused = ExpectedText(5100);
const std::u16string kAccountDisabled = ExpectedText(5101);
const std::u16string kTypedPasswordWrong = ExpectedText(5200);

constexpr NTSTATUS kLogonFailure = static_cast<NTSTATUS>(0xC000006D);
constexpr NTSTATUS kAccountRestriction = static_cast<NTSTATUS>(0xC000006E);
// Comes as the substatus beside kAccountRestriction, never as the status itself, in the cases
// below.
constexpr NTSTATUS kAccountDisabledStatus = static_cast<NTSTATUS>(0xC0000072);

// The password as the serialization is expected to carry it: passed through the fake logon API's
// protection, never in clear. The detour over std::wstring is for the fake, which takes wide
// strings.
std::u16string Protected(const std::u16string& password) {
  const std::wstring wide(password.begin(), password.end());
  const std::wstring made = CFakeLogonApi::ProtectedForm(wide);
  return std::u16string(made.begin(), made.end());
}

std::u16string FullName(const CTestAccount& account) {
  const std::wstring name = account.fullName;
  return std::u16string(name.begin(), name.end());
}

// oneTime.dat as a session switch leaves it for the next sign-in screen.
bool WriteOneTimeRecord(const CTestAccount& account, std::int32_t kind, const std::u16string& password) {
  Quorvel::SignIn::OneTimeAuth::V1::CData record;
  record.account = Utf16(account.sid);
  // 1 goes with a password typed by the user and carried in the record, as the Refused cases write
  // it. 0 stands for the stored password of the entry, as the switch in OtherUsersKey leaves it.
  record.valueKind = kind;
  record.password.Set(password);
  Quorvel::SignIn::OneTimeAuth::CIOManager manager;
  // The record is written under the test PC's machine ID, which OtherUsersKey sets in the same way
  // before it reads one.
  manager.SetMachineID(CoreTest::TestMachine());
  return manager.Write(record) == 1;
}

class SignIn : public ProviderScene {};

TEST_F(SignIn, LogonWithTwoAccountsAndNoKeyShowsOnePlainTile) {
  WriteSettings({Entry(kTaro, kWithStoredPassword, 1, u"taro-pass"), Entry(kHanako, kAskEachTime, 2)});
  ASSERT_EQ(replay.Begin(CPUS_LOGON), S_OK);
  const LogonReplay::CScreen& screen = replay.LastScreen();
  // Without a user array the two accounts share one tile as long as no key tells them apart;
  // compare UserArrayTiles, where each gets its own.
  ASSERT_EQ(screen.count, 1u);
  EXPECT_EQ(screen.defaultIndex, CREDENTIAL_PROVIDER_NO_DEFAULT);
  EXPECT_FALSE(screen.autoLogon);
  // Index 2 is the large text and index 3 the small one below it, by the field ids that
  // provider_object_test.cpp checks.
  EXPECT_EQ(screen.tiles[0].strings[2], kProductName);
  EXPECT_EQ(screen.tiles[0].states[2], CPFS_DISPLAY_IN_BOTH);
  EXPECT_EQ(screen.tiles[0].states[3], CPFS_HIDDEN);
  EXPECT_TRUE(replay.SignIns().empty());
  EXPECT_TRUE(dialogs.Starts().empty());
}

struct CScenarioCase {
  CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario;
  // The kind of Kerberos logon structure: 2 is an interactive logon, 7 a workstation unlock.
  std::uint32_t messageType;
};

class KeyPluggedIn : public ProviderScene, public ::testing::WithParamInterface<CScenarioCase> {};

TEST_P(KeyPluggedIn, AKeyWithAStoredPasswordSignsInByItself) {
  WriteSettings({Entry(kTaro, kWithStoredPassword, 1, u"taro-pass"), Entry(kHanako, kWithStoredPassword, 2, u"x")});
  ASSERT_EQ(replay.Begin(GetParam().scenario), S_OK);
  // Shows that Begin by itself signs nobody in, so the sign-in checked below comes from the key.
  ASSERT_TRUE(replay.SignIns().empty());
  // Sets off the whole chain: the device change leads to a walk of the USB tree, the provider
  // reports changed credentials, and the replay reads the tiles again, finds auto logon, then
  // selects, serializes and reports.
  Plug({1});
  ASSERT_TRUE(WaitForChanges(1));
  // Time for a second event or a second sign-in, which the exact counts below would then reveal.
  replay.PumpFor(500);

  ASSERT_EQ(Changes(), 1u) << "exactly one CredentialsChanged";
  // The walk may run elsewhere, but the logon UI's event object belongs to the thread that advised
  // it, so the call has to arrive there.
  EXPECT_EQ(replay.CredentialsChangedCalls()[0].thread, ::GetCurrentThreadId()) << "on the apartment thread";
  EXPECT_EQ(replay.CredentialsChangedCalls()[0].context, LogonReplay::CLogonReplay::kAdviseContext);
  const LogonReplay::CScreen& screen = replay.LastScreen();
  ASSERT_EQ(screen.count, 1u);
  EXPECT_EQ(screen.defaultIndex, 0u);
  EXPECT_TRUE(screen.autoLogon);
  // The unlock tile carries the name of the session's user and the locked text; at logon the texts
  // are left unchecked here.
  if (GetParam().scenario == CPUS_UNLOCK_WORKSTATION) {
    EXPECT_EQ(screen.tiles[0].strings[2], FullName(kTaro));
    EXPECT_EQ(screen.tiles[0].strings[3], kLocked);
  }

  ASSERT_EQ(replay.SignIns().size(), 1u);
  const LogonReplay::CSignIn& signIn = replay.SignIns()[0];
  EXPECT_TRUE(signIn.autoLogon);
  ASSERT_TRUE(signIn.serialized);
  const LogonReplay::CDecodedLogon& logon = signIn.logon;
  EXPECT_EQ(logon.fault, "");
  EXPECT_EQ(logon.package, 0x2Au) << "the fake's Negotiate package";
  EXPECT_TRUE(::IsEqualGUID(logon.provider, CredentialProvider::kProviderClassId));
  EXPECT_EQ(logon.messageType, GetParam().messageType);
  // A local account signs in with the computer's name as its domain.
  EXPECT_EQ(logon.domain, u"TESTPC");
  EXPECT_EQ(logon.user, u"taro");
  EXPECT_EQ(logon.password, Protected(u"taro-pass"));
  // On 64-bit Windows the message type takes 8 bytes with padding, the three string headers 16
  // each and the logon id 8: 8 + 48 + 8 = 64. A smaller offset would put the domain inside the
  // structure.
  EXPECT_EQ(logon.domainOffset, 64u) << "the strings follow the structure";
  EXPECT_EQ(signIn.reportResult, S_OK);
  // Written after an accepted sign-in; the Refused cases check that a refusal leaves no such file.
  EXPECT_TRUE(CoreTest::Exists(CQuorvelPathMgr().GetSignInFilePath())) << "the last sign-in is recorded";
  EXPECT_TRUE(dialogs.Starts().empty());
}

INSTANTIATE_TEST_SUITE_P(Scenarios, KeyPluggedIn,
                         ::testing::Values(CScenarioCase{CPUS_LOGON, 2}, CScenarioCase{CPUS_UNLOCK_WORKSTATION, 7}));

TEST_F(SignIn, AKeyPluggedInBeforeTheScreenCameUpDoesNotSignInByItself) {
  WriteSettings({Entry(kTaro, kWithStoredPassword, 1, u"taro-pass")});
  // The one difference from the test above is the order: the key is there before Begin. A key has
  // to arrive while the screen is up to count as a wish to sign in.
  Plug({1});
  ASSERT_EQ(replay.Begin(CPUS_LOGON), S_OK);
  replay.PumpFor(300);
  const LogonReplay::CScreen& screen = replay.LastScreen();
  ASSERT_EQ(screen.count, 1u);
  EXPECT_FALSE(screen.autoLogon);
  EXPECT_EQ(screen.defaultIndex, CREDENTIAL_PROVIDER_NO_DEFAULT);
  EXPECT_TRUE(replay.SignIns().empty());
}

TEST_F(SignIn, AKeyPulledBetweenSelectionAndSerializationGivesNoSerializationAndNoDialog) {
  WriteSettings({Entry(kTaro, kWithStoredPassword, 1, u"taro-pass")});
  // The test plays selection and serialization by hand, because the key has to vanish between the
  // two.
  replay.signInByItself = false;
  ASSERT_EQ(replay.Begin(CPUS_LOGON), S_OK);
  Plug({1});
  ASSERT_TRUE(WaitForChanges(1));
  ASSERT_TRUE(replay.LastScreen().autoLogon);
  BOOL autoLogon = FALSE;
  ASSERT_EQ(replay.Select(0, autoLogon), S_OK);
  EXPECT_TRUE(autoLogon);

  // Plug alone would not do: Serialize could run before the core has noticed the missing key and
  // still find it.
  PlugAndSettle({});
  const LogonReplay::CSignIn signIn = replay.Serialize(0);
  // The call itself succeeds; that there is no credential is told through the response, the status
  // text and the icon.
  EXPECT_EQ(signIn.serializationResult, S_OK);
  EXPECT_EQ(signIn.response, CPGSR_NO_CREDENTIAL_NOT_FINISHED);
  EXPECT_FALSE(signIn.serialized);
  EXPECT_EQ(signIn.statusText, kKeyOrPasswordWrong);
  EXPECT_EQ(signIn.statusIcon, CPSI_ERROR);
  replay.PumpFor(200);
  EXPECT_TRUE(dialogs.Starts().empty()) << "no dialog";
  // The fake counts connections to the logon service, so 0 shows that the tile gave up before it
  // packed a password.
  EXPECT_EQ(logon.connects, 0) << "nothing was packed";

  // The tiles are made again, and the same tile selected again opens nothing either.
  EXPECT_EQ(Changes(), 2u);
  EXPECT_FALSE(replay.LastScreen().autoLogon);
}

struct CRefusalCase {
  const char* what;
  bool typedPassword;  // a typed password carried over from a session switch, else a stored one
  NTSTATUS status;
  NTSTATUS subStatus;
  std::u16string text;
  CREDENTIAL_PROVIDER_STATUS_ICON icon;
  // The mode the password dialog must be started with when the refused tile is selected again.
  std::int32_t dialogAtNextSelection;  // 0: none
};

class Refused : public ProviderScene, public ::testing::WithParamInterface<CRefusalCase> {};

TEST_P(Refused, AFailedSignInShowsItsTextAndWhatFollowsAtTheNextSelection) {
  const CRefusalCase& c = GetParam();
  WriteSettings({Entry(kTaro, kWithStoredPassword, 1, u"taro-pass")});
  if (c.typedPassword) {
    ASSERT_TRUE(WriteOneTimeRecord(kTaro, 1, u"typed-pass"));
  }
  // Set before Begin because a carried-over typed password signs in during Begin itself, without a
  // key and without a change to wait for.
  replay.signInStatus = c.status;
  replay.signInSubStatus = c.subStatus;
  ASSERT_EQ(replay.Begin(CPUS_LOGON), S_OK);
  if (!c.typedPassword) {
    Plug({1});
    ASSERT_TRUE(WaitForChanges(1));
  }
  ASSERT_EQ(replay.SignIns().size(), 1u);
  const LogonReplay::CSignIn& signIn = replay.SignIns()[0];
  ASSERT_TRUE(signIn.reported);
  // Taro's entry holds taro-pass in both kinds of case, so this also shows that the typed password
  // takes precedence over the stored one.
  EXPECT_EQ(signIn.logon.password, Protected(c.typedPassword ? u"typed-pass" : u"taro-pass"));
  EXPECT_EQ(signIn.reportResult, S_OK);
  EXPECT_EQ(signIn.resultText, c.text);
  EXPECT_EQ(signIn.resultIcon, c.icon);
  EXPECT_FALSE(CoreTest::Exists(CQuorvelPathMgr().GetSignInFilePath())) << "nothing is recorded of a refusal";

  // Starts as TRUE, so the check below fails if the tile leaves the flag unwritten.
  BOOL autoLogon = TRUE;
  // Counted before the selection, because the cases get here by different ways: one with a key
  // plugged in, the other without.
  const std::size_t changes = Changes();
  ASSERT_EQ(replay.Select(0, autoLogon), S_OK);
  EXPECT_FALSE(autoLogon);
  replay.PumpFor(200);
  EXPECT_EQ(Changes(), changes + 1) << "the tiles are made again";
  // The replay would still sign in by itself here, so a rebuilt tile that asked for auto logon
  // would raise this count to 2.
  EXPECT_EQ(replay.SignIns().size(), 1u) << "the refused password is never submitted again by itself";
  const std::vector<CDialogStart> starts = dialogs.Starts();
  if (c.dialogAtNextSelection == 0) {
    EXPECT_TRUE(starts.empty());
    return;
  }
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].kind, CDialogStart::Kind::kPassword);
  EXPECT_EQ(starts[0].mode, c.dialogAtNextSelection);
  ASSERT_EQ(starts[0].users.size(), 1u);
  EXPECT_EQ(starts[0].users[0].account, kTaro.sid);
  EXPECT_EQ(starts[0].users[0].displayName, Cp932(kTaro.fullName));
  EXPECT_EQ(starts[0].users[0].userValue, 0) << "the entry that was refused";
}

// A refused stored password leads to a dialog in mode 2, a refused typed one does not. In the
// third case the status only says that the account is restricted; the substatus tells that it is
// disabled, which gives the warning and no dialog.
INSTANTIATE_TEST_SUITE_P(Results, Refused,
                         ::testing::Values(CRefusalCase{"stored password refused", false, kLogonFailure, 0,
                                                        kKeySignInRefused, CPSI_ERROR, 2},
                                           CRefusalCase{"typed password refused", true, kLogonFailure, 0,
                                                        kTypedPasswordWrong, CPSI_ERROR, 0},
                                           CRefusalCase{"account disabled", false, kAccountRestriction,
                                                        kAccountDisabledStatus, kAccountDisabled, CPSI_WARNING, 0}),
                         [](const auto& info) { return TestName(info.param.what); });

TEST_F(SignIn, AFirstSignInWithAKeyStoresTheTypedPasswordOnceWindowsTookIt) {
  // No password is given, so the entry is one whose key has never signed in.
  WriteSettings({Entry(kTaro, kWithStoredPassword, 1)});
  CDialogScript script;
  // The answer comes a little after the dialog starts, while the test is already pumping messages.
  script.answerAfterMs = 50;
  script.password = u"first-pass";
  dialogs.AddPasswordScript(script);
  ASSERT_EQ(replay.Begin(CPUS_LOGON), S_OK);
  Plug({1});
  // Waits for the sign-in and not for the first change, since a change is raised as soon as the
  // dialog opens, before there is an answer.
  ASSERT_TRUE(replay.PumpUntil([&] { return !replay.SignIns().empty(); })) << "the answer never signed in";

  const std::vector<CDialogStart> starts = dialogs.Starts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].mode, 3) << "the first sign-in's dialog";
  EXPECT_EQ(starts[0].askedOn, ::GetCurrentThreadId());
  const LogonReplay::CScreen& screen = replay.LastScreen();
  EXPECT_EQ(screen.defaultIndex, 0u);
  EXPECT_TRUE(screen.autoLogon);
  const LogonReplay::CSignIn& signIn = replay.SignIns()[0];
  EXPECT_EQ(signIn.logon.password, Protected(u"first-pass"));
  EXPECT_EQ(signIn.reportResult, S_OK);

  EXPECT_TRUE(CoreTest::Exists(CQuorvelPathMgr().GetSignInFilePath()));
  Quorvel::Setting::V3::CData settings;
  // Read back from the file, so this covers the saving and not just what the provider holds in
  // memory.
  ASSERT_TRUE(CoreTest::LoadSettings(settings));
  Quorvel::Setting::V2::CKeyData entry;
  ASSERT_TRUE(settings.keyList.GetAt(0, entry));
  EXPECT_EQ(CoreTest::PasswordOf(entry.signIn.password), u"first-pass");
}

TEST_F(SignIn, UnlockWithOnlyTheSessionsUserAndNothingMatchingShowsItsTileAsTheDefault) {
  WriteSettings({Entry(kTaro, kWithStoredPassword, 1, u"taro-pass")});
  ASSERT_EQ(replay.Begin(CPUS_UNLOCK_WORKSTATION), S_OK);
  const LogonReplay::CScreen& screen = replay.LastScreen();
  ASSERT_EQ(screen.count, 1u);
  // Unlike the logon screen, which has no default without a key, unlock preselects the session's
  // user, but without signing in.
  EXPECT_EQ(screen.defaultIndex, 0u);
  EXPECT_FALSE(screen.autoLogon);
  EXPECT_EQ(screen.tiles[0].strings[2], FullName(kTaro));
  EXPECT_EQ(screen.tiles[0].strings[3], kLocked);
  EXPECT_EQ(screen.tiles[0].states[3], CPFS_DISPLAY_IN_BOTH);
}

struct CSwitchCase {
  const char* what;
  bool recordUnwritable;
  bool disconnectFails;
  // Calls to disconnect the session, counted whether or not they succeed.
  std::size_t disconnects;
  // Whether oneTime.dat still exists afterwards. It must go when the disconnect fails, or the next
  // sign-in screen would act on a switch that never happened.
  bool recordLeft;
};

class OtherUsersKey : public ProviderScene, public ::testing::WithParamInterface<CSwitchCase> {};

TEST_P(OtherUsersKey, AtUnlockSwitchesToThatUsersSignInOnlyOnceTheRecordIsWritten) {
  const CSwitchCase& c = GetParam();
  const std::string record = CQuorvelPathMgr().GetOneTimeFilePath();
  WriteSettings({Entry(kTaro, kWithStoredPassword, 1, u"taro-pass"), Entry(kHanako, kWithStoredPassword, 2, u"hana")});
  accounts.disconnectFails = c.disconnectFails;
  ASSERT_EQ(replay.Begin(CPUS_UNLOCK_WORKSTATION), S_OK);
  // A record that cannot be replaced: a folder of its name.
  if (c.recordUnwritable) {
    // Made after Begin and before the key, so it is in the way at the moment the switch tries to
    // write its record.
    ASSERT_TRUE(::CreateDirectoryA(record.c_str(), nullptr));
  }
  // Hanako's key on Taro's locked screen: the provider writes the record first and then
  // disconnects the session, so that her sign-in can go on at the next screen.
  Plug({2});
  ASSERT_TRUE(WaitForChanges(1));

  const LogonReplay::CScreen& screen = replay.LastScreen();
  ASSERT_EQ(screen.count, 1u) << "the session's user's tile only";
  EXPECT_EQ(screen.tiles[0].strings[2], FullName(kTaro));
  // The plugged key selects Hanako's entry, so it must not unlock Taro's session, although his
  // entry has a stored password too.
  EXPECT_FALSE(screen.autoLogon);
  EXPECT_TRUE(replay.SignIns().empty());
  EXPECT_EQ(accounts.disconnects.size(), c.disconnects);
  // Each disconnect closes the server handle it used, the failed one included.
  EXPECT_EQ(accounts.closedServers, static_cast<int>(c.disconnects));
  // The path is the test's own folder here, so its existence would say nothing about a record; it
  // is removed and the case ends.
  if (c.recordUnwritable) {
    ::RemoveDirectoryA(record.c_str());
    return;
  }
  EXPECT_EQ(CoreTest::Exists(record), c.recordLeft);
  if (!c.recordLeft) return;
  Quorvel::SignIn::OneTimeAuth::CIOManager manager;
  manager.SetMachineID(CoreTest::TestMachine());
  Quorvel::SignIn::OneTimeAuth::V1::CData carried;
  // Read returns 1 on success, as Write does in WriteOneTimeRecord.
  ASSERT_EQ(manager.Read(carried), 1);
  EXPECT_EQ(carried.account, Utf16(kHanako.sid));
  EXPECT_EQ(carried.valueKind, 0) << "the stored password of the entry whose key is plugged in";
  EXPECT_TRUE(carried.keys.IsEqual(CoreTest::KeyIds({2})));
}

// The three ways a switch can go: record written and session disconnected; record written,
// disconnect tried and failed, record removed again; record not written, and so no disconnect
// tried at all.
INSTANTIATE_TEST_SUITE_P(Switches, OtherUsersKey,
                         ::testing::Values(CSwitchCase{"disconnected", false, false, 1, true},
                                           CSwitchCase{"disconnect fails", false, true, 1, false},
                                           CSwitchCase{"record not written", true, false, 0, false}),
                         [](const auto& info) { return TestName(info.param.what); });

}  // namespace
