// The tiles the provider makes when the logon UI hands it a user array: a tile for each account
// the array holds, made from its user object, and for the accounts it lacks as the array's
// account options say.
#include "credentialprovider/provider/tests/provider_scene.h"
#include "testing/logonreplay/fake_user_array.h"

namespace {

using namespace ProviderTest;
using LogonReplay::CFakeUserArray;
using LogonReplay::CUserDescription;

const std::wstring kMicrosoftName = L"MicrosoftAccount\\hanako@example.com";

// The array is a reference-counted COM object that the provider may also hold, so the test gives
// back its own reference instead of deleting it.
struct CArrayDeleter {
  void operator()(CFakeUserArray* users) const { users->Release(); }
};
using UserArray = std::unique_ptr<CFakeUserArray, CArrayDeleter>;

class UserArrayTiles : public ProviderScene {
 protected:
  // The array starts empty; a test adds its accounts before Begin, which passes the array on to
  // the provider.
  UserArray users{LogonReplay::NewUserArray()};
};

TEST_F(UserArrayTiles, AccountsInTheArrayGetTilesFromTheirUserObjects) {
  WriteSettings({Entry(kTaro, kWithStoredPassword, 1, u"taro-pass"), Entry(kHanako, kWithStoredPassword, 2, u"hana")});
  users->Add({L"S-1-5-21-1-1001", L"TESTPC\\taro", true});
  // Added second, so Hanako's tile is index 1 in every check below.
  users->Add({L"S-1-5-21-1-1002", kMicrosoftName, false});
  ASSERT_EQ(replay.Begin(CPUS_LOGON, users.get()), S_OK);

  const LogonReplay::CScreen& first = replay.LastScreen();
  // The same two accounts without an array give a single plain tile, as the first SignIn test
  // shows.
  ASSERT_EQ(first.count, 2u) << "one plain tile for each account of the array";
  EXPECT_EQ(first.defaultIndex, CREDENTIAL_PROVIDER_NO_DEFAULT);
  const char16_t* sids[] = {u"S-1-5-21-1-1001", u"S-1-5-21-1-1002"};
  for (DWORD i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // S_OK here tells that the tile was made from a user object; a tile without one answers
    // S_FALSE.
    EXPECT_EQ(first.tiles[i].sidResult, S_OK);
    EXPECT_EQ(first.tiles[i].sid, sids[i]);
    EXPECT_EQ(first.tiles[i].states[2], CPFS_HIDDEN) << "the logon UI shows the user's own name";
    EXPECT_EQ(first.tiles[i].states[3], CPFS_HIDDEN);
  }

  // Hanako's key: her tile signs in by itself, as a Microsoft account under the array's name.
  Plug({2});
  ASSERT_TRUE(replay.PumpUntil([&] { return !replay.SignIns().empty(); }));
  const LogonReplay::CScreen& screen = replay.LastScreen();
  EXPECT_EQ(screen.defaultIndex, 1u);
  EXPECT_TRUE(screen.autoLogon);
  const LogonReplay::CSignIn& signIn = replay.SignIns()[0];
  ASSERT_TRUE(signIn.serialized);
  // Two entries because packing was called twice, both times with the same flags.
  EXPECT_EQ(logon.packFlags, std::vector<DWORD>({9, 9})) << "packed as a Microsoft account's credentials";
  const std::wstring packed = Testing::CFakeLogonApi::PackedForm(kMicrosoftName, L"hana");
  // These credentials are a packed buffer and not the structure a local account's logon uses, so
  // the raw bytes are compared, as 16-bit characters, instead of a decoded domain and user.
  const auto* bytes = reinterpret_cast<const wchar_t*>(signIn.logon.bytes.data());
  EXPECT_EQ(std::wstring(bytes, signIn.logon.bytes.size() / sizeof(wchar_t)), packed);
}

TEST_F(UserArrayTiles, WhileAPasswordDialogIsOpenItsAccountsTileIsTheDefault) {
  WriteSettings({Entry(kTaro, kWithStoredPassword, 1, u"taro-pass"), Entry(kHanako, kAskEachTime, 2)});
  users->Add({L"S-1-5-21-1-1001", L"TESTPC\\taro", true});
  users->Add({L"S-1-5-21-1-1002", L"TESTPC\\hanako", true});
  ASSERT_EQ(replay.Begin(CPUS_LOGON, users.get()), S_OK);
  Plug({2});  // Hanako's key asks for her password each time
  ASSERT_TRUE(WaitForChanges(1));
  // Her entry asks each time, so the key leads to a dialog instead of an auto logon tile.
  ASSERT_EQ(dialogs.Starts().size(), 1u);
  EXPECT_EQ(dialogs.Starts()[0].mode, 2);
  const LogonReplay::CScreen& screen = replay.LastScreen();
  ASSERT_EQ(screen.count, 2u);
  // Without a dialog or a matching key this screen would have no default. Auto logon stays off, as
  // there is no password to submit yet.
  EXPECT_EQ(screen.defaultIndex, 1u) << "the tile of the account the dialog asks for";
  EXPECT_FALSE(screen.autoLogon);
}

struct CMissingCase {
  const char* what;
  CREDENTIAL_PROVIDER_ACCOUNT_OPTIONS options;
  // Whether the key of the account missing from the array is plugged in after Begin.
  bool hanakosKey;
  // The expected count, including Taro's tile, which is always there because the array holds his
  // account.
  DWORD tiles;
};

class MissingAccounts : public UserArrayTiles, public ::testing::WithParamInterface<CMissingCase> {};

TEST_P(MissingAccounts, AreOfferedAsTheAccountOptionsSay) {
  const CMissingCase& c = GetParam();
  WriteSettings({Entry(kTaro, kWithStoredPassword, 1, u"taro-pass"), Entry(kHanako, kWithStoredPassword, 2, u"hana")});
  // Taro alone is added. Hanako has an entry in the settings but no user object, which makes her
  // the missing account.
  users->Add({L"S-1-5-21-1-1001", L"TESTPC\\taro", true});
  users->options = c.options;
  // Keeps the auto logon tile unsubmitted, so the test can select and serialize it by hand below.
  replay.signInByItself = false;
  ASSERT_EQ(replay.Begin(CPUS_LOGON, users.get()), S_OK);
  if (c.hanakosKey) {
    Plug({2});
    ASSERT_TRUE(WaitForChanges(1));
  }
  const LogonReplay::CScreen& screen = replay.LastScreen();
  ASSERT_EQ(screen.count, c.tiles);
  EXPECT_EQ(screen.tiles[0].sid, u"S-1-5-21-1-1001");
  // With CPAO_NONE the case ends here: Hanako's key is plugged in, and still she gets no tile.
  if (c.tiles == 1) return;
  // The tile for the missing account follows those of the array, hence index 1.
  const LogonReplay::CTileView& extra = screen.tiles[1];
  EXPECT_EQ(extra.sidResult, S_FALSE) << "made without a user object";
  EXPECT_EQ(extra.states[2], CPFS_HIDDEN);
  EXPECT_EQ(screen.autoLogon, c.hanakosKey ? TRUE : FALSE);
  // The plain tile stands for no key, so it has nothing to serialize.
  if (!c.hanakosKey) return;
  EXPECT_EQ(screen.defaultIndex, 1u);
  BOOL autoLogon = FALSE;
  ASSERT_EQ(replay.Select(1, autoLogon), S_OK);
  const LogonReplay::CSignIn signIn = replay.Serialize(1);
  ASSERT_TRUE(signIn.serialized) << "made from the account data";
  // With no user object to ask, the domain and user name come from the account itself: the
  // computer's name and hanako.
  EXPECT_EQ(signIn.logon.domain, u"TESTPC");
  EXPECT_EQ(signIn.logon.user, u"hanako");
}

// The last two cases both expect two tiles but differ in the second: with her key it is Hanako's
// own and signs in by itself, without it a plain tile that waits.
INSTANTIATE_TEST_SUITE_P(
    Options, MissingAccounts,
    ::testing::Values(CMissingCase{"none: no tile for the missing", CPAO_NONE, true, 1},
                      CMissingCase{"empty local: the missing account with a tile", CPAO_EMPTY_LOCAL, true, 2},
                      CMissingCase{"empty local: a plain tile when none has one", CPAO_EMPTY_LOCAL, false, 2}),
    [](const auto& info) { return TestName(info.param.what); });

}  // namespace
