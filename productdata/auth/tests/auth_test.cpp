// The two authorisation tables: lock password against present keys, and a sign-in entry's keys
// against inserted and present devices.
#include <gtest/gtest.h>

#include "productdata/auth/auth_manager.h"
#include "productdata/auth/signin_auth_manager.h"

namespace {

using Quorvel::Setting::V2::CKeyData;
using Quorvel::Setting::V3::CData;

const CUsbInfoData A(0x0781, 0x5567, "A1");
const CUsbInfoData B(0x0781, 0x5567, "B2");
const CUsbInfoData C(0x090C, 0x1000, "C3");
constexpr char kDigestOfPass[] = "1A1DC91C907325C69271DDF0C944BC72";

CUsbInfoDataList List(std::initializer_list<CUsbInfoData> ids) {
  CUsbInfoDataList list;
  for (const CUsbInfoData& id : ids) list.AddTail(id);
  return list;
}

CUsbInfoDataLocationExList Present(std::initializer_list<CUsbInfoData> ids) { return CUsbInfoDataLocationExList(List(ids)); }

CData Settings(std::int32_t enabled, std::int32_t mode, std::int32_t keyKind, CUsbInfoDataList keys) {
  CData data;
  data.password.enabled = enabled;
  data.password.digest = kDigestOfPass;
  data.password.mode = mode;
  CKeyData entry;
  entry.kind = keyKind;
  entry.keys = std::move(keys);
  EXPECT_TRUE(data.keyList.Add(entry));
  return data;
}

TEST(Authenticate, LockPasswordTable) {
  enum Pw { kNone, kRight, kWrong };
  struct Case {
    const char* what;
    std::int32_t enabled, mode, kind;
    bool keyPresent;
    Pw password;
    int result, passwordOnly;
  };
  const Case cases[] = {
      {"off, key present", 0, 1, 1, true, kNone, 0, 0},
      {"off, no key, no password", 0, 1, 1, false, kNone, 2, 0},
      {"off, no key, right password still refused", 0, 1, 1, false, kRight, 1, 0},
      {"key or password: right password alone", 1, 1, 1, false, kRight, 0, 1},
      {"key or password: right password with key", 1, 1, 1, true, kRight, 0, 0},
      {"key or password: key alone", 1, 1, 1, true, kNone, 0, 0},
      {"key or password: wrong password, key", 1, 1, 1, true, kWrong, 0, 0},
      {"key or password: wrong password, no key", 1, 1, 1, false, kWrong, 1, 0},
      {"key and password: both", 1, 2, 1, true, kRight, 0, 0},
      {"key and password: key, wrong password", 1, 2, 1, true, kWrong, 1, 0},
      {"key and password: key, no password", 1, 2, 1, true, kNone, 2, 0},
      {"key and password: password, no key", 1, 2, 1, false, kRight, 1, 0},
      {"mode 0 refuses everything", 1, 0, 1, true, kRight, 1, 0},
      {"mode 3 refuses everything", 1, 3, 1, true, kNone, 2, 0},
      {"key not in use never grants", 0, 1, 2, true, kNone, 2, 0},
      {"key not in use, key or password, no password", 1, 1, 2, true, kNone, 2, 0},
  };
  const std::string right = "pass", wrong = "Pass";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CData data = Settings(c.enabled, c.mode, c.kind, List({A, B}));
    const CUsbInfoDataLocationExList present = c.keyPresent ? Present({C, B, A}) : Present({C, B});
    const std::string* password = c.password == kNone ? nullptr : (c.password == kRight ? &right : &wrong);
    int passwordOnly = 7;
    EXPECT_EQ(Quorvel::Auth::CManager().Authenticate(data, present, password, &passwordOnly), c.result);
    EXPECT_EQ(passwordOnly, c.passwordOnly);
    // The flag is optional.
    EXPECT_EQ(Quorvel::Auth::CManager().Authenticate(data, present, password, nullptr), c.result);
  }
}

TEST(Authenticate, LowerCaseDigestNeverMatches) {
  CData data = Settings(1, 1, 1, List({A}));
  data.password.digest = "1a1dc91c907325c69271ddf0c944bc72";
  const std::string password = "pass";
  EXPECT_EQ(Quorvel::Auth::CManager().Authenticate(data, Present({}), &password, nullptr), 1);
}

TEST(IsRegisteredKeyPresent, NeedsAnEntryInUseWithAllItsIdentitiesPresent) {
  struct Case {
    const char* what;
    std::int32_t kind;
    CUsbInfoDataList keys;
    CUsbInfoDataLocationExList present;
    int result;
  };
  const Case cases[] = {
      {"all present", 1, List({A, B}), Present({B, A}), 1},
      {"one missing", 1, List({A, B}), Present({A}), 0},
      {"two equal identities need two devices", 1, List({A, A}), Present({A}), 0},
      {"kind 2", 2, List({A}), Present({A}), 0},
      // Such an entry would match any set of devices.
      {"no identities, nothing present", 1, List({}), Present({}), 0},
      {"no identities, something present", 1, List({}), Present({A}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CData data = Settings(0, 0, c.kind, c.keys);
    EXPECT_EQ(Quorvel::Auth::CManager().IsRegisteredKeyPresent(data, c.present), c.result);
  }
}

TEST(IsRegisteredKeyPresent, LaterEntryCanMatch) {
  CData data = Settings(0, 0, 1, List({A}));
  CKeyData second;
  second.kind = 1;
  second.keys = List({C});
  ASSERT_TRUE(data.keyList.Add(second));
  EXPECT_EQ(Quorvel::Auth::CManager().IsRegisteredKeyPresent(data, Present({C})), 1);
}

TEST(SignInMatchKeys, InsertedFirstThenPresent) {
  struct Case {
    const char* what;
    CUsbInfoDataList registered, inserted, present;
    int result, anyInserted;
  };
  const Case cases[] = {
      {"all inserted", List({A, B}), List({B, A}), List({A, B}), 1, 1},
      {"one inserted, all present", List({A, B}), List({A}), List({A, B}), 1, 1},
      {"none inserted, all present", List({A}), List({}), List({A}), 1, 0},
      {"one inserted, other missing", List({A, B}), List({A}), List({A}), 0, 1},
      {"nothing there", List({A}), List({}), List({C}), 0, 0},
      {"empty registered list", List({}), List({A}), List({A}), 0, 0},
      {"two equal keys, one device", List({A, A}), List({A}), List({A}), 0, 1},
      {"serial case ignored", List({CUsbInfoData(0x0781, 0x5567, "a1")}), List({A}), List({A}), 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int anyInserted = 7;
    EXPECT_EQ(Quorvel::SignIn::Auth::CManager().MatchKeys(c.registered, c.inserted, c.present, anyInserted), c.result);
    EXPECT_EQ(anyInserted, c.anyInserted);
  }
}

TEST(SignInMatchKeyList, AnyAndAll) {
  Quorvel::SignIn::Auth::CManager manager;
  int all = 7;
  EXPECT_TRUE(manager.MatchKeyList(List({A, C}), List({A, B}), all));
  EXPECT_EQ(all, 0);
  EXPECT_FALSE(manager.MatchKeyList(List({C}), List({A, B}), all));
  EXPECT_EQ(all, 0);
  EXPECT_TRUE(manager.MatchKeyList(List({B, A}), List({A, B}), all));
  EXPECT_EQ(all, 1);
  EXPECT_FALSE(manager.MatchKeyList(List({A}), List({}), all));
  EXPECT_EQ(all, 0);
}

}  // namespace
