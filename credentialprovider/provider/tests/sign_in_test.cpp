// Sign-in and unlock as the logon UI plays them against the DLL: which tile appears, whether it
// signs in by itself, what its serialization carries, and what follows a refused sign-in.
#include "credentialprovider/interfaces/class_ids.h"
#include "credentialprovider/provider/tests/provider_scene.h"

namespace {

using namespace ProviderTest;
using LogonReplay::CDialogScript;

const std::u16string kProductName = u"Tavi ミルダン5 Pro";

class SignIn : public ProviderScene {};

TEST_F(SignIn, LogonWithTwoAccountsAndNoKeyShowsOnePlainTile) {
  WriteSettings({Entry(kTaro, kWithStoredPassword, 1, u"taro-pass"), Entry(kHanako, kAskEachTime, 2)});
  ASSERT_EQ(replay.Begin(CPUS_LOGON), S_OK);
  const LogonReplay::CScreen& screen = replay.LastScreen();
  ASSERT_EQ(screen.count, 1u);
  EXPECT_EQ(screen.defaultIndex, CREDENTIAL_PROVIDER_NO_DEFAULT);
  EXPECT_FALSE(screen.autoLogon);
  EXPECT_EQ(screen.tiles[0].strings[2], kProductName);
  EXPECT_EQ(screen.tiles[0].states[2], CPFS_DISPLAY_IN_BOTH);
  EXPECT_EQ(screen.tiles[0].states[3], CPFS_HIDDEN);
  EXPECT_TRUE(replay.SignIns().empty());
  EXPECT_TRUE(dialogs.Starts().empty());
}

}  // namespace
