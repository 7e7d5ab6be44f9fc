// The record's own rules: the key-list conflict rule, the lock-password check, the defaults and
// the manager's questions about a record.
#include <gtest/gtest.h>

#include "productdata/settings/settings_manager.h"
#include "productdata/settings/tests/settings_test_support.h"

namespace {

using namespace Quorvel::Setting;
using SettingsTest::Entry;
using SettingsTest::Id;

const CUsbInfoData A = Id(0x0781, 0x5567, "A1");
const CUsbInfoData B = Id(0x0781, 0x5567, "B2");
const CUsbInfoData C = Id(0x090C, 0x1000, "C3");

TEST(KeyList, AddRefusesEqualContainedAndContainingIdentityLists) {
  struct Case {
    const char* what;
    std::vector<std::vector<CUsbInfoData>> existing;
    std::vector<CUsbInfoData> added;
    bool accepted;
  };
  const Case cases[] = {
      {"into an empty list", {}, {A, B}, true},
      {"empty identities into an empty list", {}, {}, true},
      {"disjoint", {{A}}, {B}, true},
      {"equal in another order", {{A, B}}, {B, A}, false},
      {"part of an existing entry", {{A, B}}, {B}, false},
      {"superset of an existing entry", {{A}}, {A, C}, false},
      {"same identity twice against once", {{A}}, {A, A}, false},
      {"empty identities into a non-empty list", {{A}}, {}, false},
      {"anything while an entry has no identities", {{}}, {A}, false},
      {"overlapping but neither contains the other", {{A, B}}, {B, C}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    V2::CKeyList list;
    for (const auto& ids : c.existing) ASSERT_TRUE(list.Add(Entry(ids)));
    const std::size_t before = list.GetCount();
    EXPECT_EQ(list.Add(Entry(c.added)), c.accepted);
    EXPECT_EQ(list.GetCount(), before + (c.accepted ? 1 : 0));
  }
}

TEST(KeyList, GetAtAndSetAtStayInRange) {
  V2::CKeyList list;
  V2::CKeyData first = Entry({A});
  first.name = "first";
  ASSERT_TRUE(list.Add(first));
  V2::CKeyData out;
  out.name = "untouched";
  EXPECT_FALSE(list.GetAt(1, out));
  EXPECT_EQ(out.name, "untouched");
  EXPECT_TRUE(list.GetAt(0, out));
  EXPECT_EQ(out.name, "first");
  // SetAt does not test conflicts.
  V2::CKeyData replacement = Entry({A, B});
  replacement.name = "second";
  EXPECT_TRUE(list.SetAt(0, replacement));
  EXPECT_FALSE(list.SetAt(1, replacement));
  ASSERT_TRUE(list.GetAt(0, out));
  EXPECT_EQ(out.name, "second");
  EXPECT_EQ(out.keys.GetCount(), 2u);
}

TEST(KeyList, CopiedEntryKeepsThePassword) {
  V2::CKeyData entry = Entry({A});
  entry.signIn.password.Set(Secure::STL::WString(u"pw"));
  V2::CKeyList list;
  ASSERT_TRUE(list.Add(entry));
  V2::CKeyData out;
  ASSERT_TRUE(list.GetAt(0, out));
  EXPECT_TRUE(out.signIn.password.IsEqual(Secure::STL::WString(u"pw")));
}

TEST(PasswordData, CheckComparesUpperCaseMd5Exactly) {
  V2::CPasswordData data;
  data.digest = "1A1DC91C907325C69271DDF0C944BC72";  // MD5 of "pass"
  EXPECT_EQ(data.Check("pass"), 1);
  EXPECT_EQ(data.Check("Pass"), 0);
  EXPECT_EQ(data.Check(""), 0);
  data.digest = "1a1dc91c907325c69271ddf0c944bc72";
  EXPECT_EQ(data.Check("pass"), 0);
  data.digest = "D41D8CD98F00B204E9800998ECF8427E";  // MD5 of nothing
  EXPECT_EQ(data.Check(""), 1);
  // Multibyte bytes are hashed as they are: "パス" in code page 932.
  data.digest = "8D56090FFB99B5C939B35B9D7442BF24";
  EXPECT_EQ(data.Check("\x83\x70\x83\x58"), 1);
}

TEST(SettingsRecord, ConstructionGivesZerosAndSetDefaultsTheDefaults) {
  V3::CData data;
  EXPECT_EQ(data.signIn.keySignIn, 0);
  EXPECT_EQ(data.signIn.allowOther, 0);
  EXPECT_EQ(data.alarm.values[1], 0);
  EXPECT_EQ(data.networkShare.enabled, 0);

  ASSERT_TRUE(data.keyList.Add(Entry({A})));
  data.networkShare.enabled = 1;
  data.networkShare.path = "x";
  data.password.enabled = 1;
  CManager().SetDefaults(data);
  EXPECT_EQ(data.whole.values[3], 600);
  EXPECT_EQ(data.screenLock.values[1], 60);
  EXPECT_EQ(data.alarm.values[5], 3);
  EXPECT_EQ(data.alarm.values[7], 1);
  EXPECT_EQ(data.signIn.keySignIn, 1);
  EXPECT_EQ(data.signIn.option, 0);
  EXPECT_EQ(data.signIn.allowOther, 1);
  EXPECT_EQ(data.password.enabled, 0);
  EXPECT_TRUE(data.keyList.IsEmpty());
  EXPECT_EQ(data.networkShare.enabled, 0);
  EXPECT_TRUE(data.networkShare.path.empty());
}

TEST(SettingsRecord, HasActiveKeyNeedsAnEntryOfKindOne) {
  CManager manager;
  V3::CData data;
  EXPECT_EQ(manager.HasActiveKey(data), 0);
  ASSERT_TRUE(data.keyList.Add(Entry({A}, 2)));
  EXPECT_EQ(manager.HasActiveKey(data), 0);
  ASSERT_TRUE(data.keyList.Add(Entry({B}, 1)));
  EXPECT_EQ(manager.HasActiveKey(data), 1);
}

TEST(SettingsRecord, OtherSignInIsRefusedOnlyWhenKeySignInRulesAlone) {
  struct Case {
    std::int32_t keySignIn, allowOther;
    std::vector<std::int32_t> entrySignIn;  // sign-in `enabled` of each entry
    int allowed;
  };
  const Case cases[] = {
      {1, 0, {1}, 0},
      {1, 0, {0, 1}, 0},
      {0, 0, {1}, 1},
      {1, 1, {1}, 1},
      {1, 2, {1}, 0},
      {1, 0, {0, 2}, 1},
      {1, 0, {}, 1},
  };
  CManager manager;
  for (const Case& c : cases) {
    V3::CData data;
    data.signIn.keySignIn = c.keySignIn;
    data.signIn.allowOther = c.allowOther;
    std::uint16_t product = 1;
    for (std::int32_t enabled : c.entrySignIn) {
      // Kind is ignored here: an entry not in use still counts.
      V2::CKeyData entry = Entry({Id(1, product++, "S")}, 3);
      entry.signIn.enabled = enabled;
      ASSERT_TRUE(data.keyList.Add(entry));
    }
    EXPECT_EQ(manager.IsOtherSignInAllowed(data), c.allowed) << c.keySignIn << " " << c.allowOther;
  }
}

}  // namespace
