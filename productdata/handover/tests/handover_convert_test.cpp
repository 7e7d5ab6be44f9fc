// Turning a hand-over record into settings: which groups count on this PC, the placeholders, the
// account look-up, and the errors that leave the caller's settings alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "productdata/exceptions/exceptions.h"
#include "productdata/handover/handover_manager.h"
#include "productdata/handover/tests/handover_test_support.h"

namespace {

using namespace Quorvel::InstallSetting;
using namespace HandOverTest;
using Quorvel::RecordFile::SystemFileSystem;
using Quorvel::Setting::V2::CKeySignInData;

class HandOverConvert : public ::testing::Test {
 protected:
  V2::CData Golden(const std::string& name) {
    V2::CData record;
    manager.ReadPackage(GoldenPath(name), record, &local, &local);
    return record;
  }

  // A record with one every-PC entry that signs in, to be varied per case.
  static V2::CData OneEntry(const std::function<void(V1::CKeyData&)>& change) {
    V2::CData record;
    V1::CKeyData entry;
    entry.name = "k";
    entry.kind = 1;
    entry.signInEnabled = 1;
    entry.accountType = V1::CKeyData::kLocalAccount;
    entry.accountName = "alice";
    entry.passwordKind = V1::CKeyData::kNoPassword;
    entry.keys.AddTail(CUsbInfoData(1, 2, "S"));
    change(entry);
    record.keyMap.Insert(V1::CKeyPcData(1, ""), entry);
    return record;
  }

  // The settings that the caller had; any refused conversion must leave them exactly so.
  static Quorvel::Setting::V3::CData Previous() {
    Quorvel::Setting::V3::CData settings;
    settings.whole.values[0] = -5;
    settings.screenLock.texts[0] = "previous";
    return settings;
  }

  std::uint32_t RefusalOf(const V2::CData& record) {
    Quorvel::Setting::V3::CData settings = Previous();
    std::uint32_t code = 0;
    try {
      manager.ConvertToSetting(record, settings);
    } catch (const CException& e) {
      code = e.Code();
    } catch (const Quorvel::CException& e) {
      code = e.Value();
    }
    EXPECT_EQ(settings.whole.values[0], -5);
    EXPECT_EQ(settings.screenLock.texts[0], "previous");
    EXPECT_TRUE(settings.keyList.IsEmpty());
    return code;
  }

  Quorvel::MachineID::CData local = LocalMachine();
  CFakeFallbackKey fallback;
  CFakeEnvironment environment;
  Quorvel::ExportTime::CImportedManager imported;
  CManager manager{Quorvel::RecordFile::CDataFiles(), fallback, environment, imported};
};

TEST_F(HandOverConvert, StandardFileGivesEveryPcAndThisPcEntriesWithTheirFields) {
  Quorvel::Setting::V3::CData settings;
  manager.ConvertToSetting(Golden("v2_standard.dat"), settings);
  EXPECT_EQ(settings.whole.values[0], 11);
  EXPECT_EQ(settings.password.digest, "0123456789ABCDEF0123456789ABCDEF");
  EXPECT_EQ(settings.password.mode, 2);
  // The first screen-lock text and the alarm texts are expanded; the second screen-lock text
  // stays as written.
  EXPECT_EQ(settings.screenLock.texts[0], "C:\\ProgramData\\lock.bmp");
  EXPECT_EQ(settings.screenLock.texts[1], "<CSIDL_COMMON_APPDATA>\\raw.bmp");
  EXPECT_EQ(settings.screenLock.values[0], 21);
  EXPECT_EQ(settings.alarm.texts[0], "C:\\Windows\\a1.wav");
  EXPECT_EQ(settings.alarm.texts[1], "C:\\Windows\\a2.wav");
  EXPECT_EQ(settings.alarm.texts[2], "plain");
  EXPECT_EQ(settings.alarm.values[5], 35);
  EXPECT_EQ(settings.signIn.allowOther, 43);
  EXPECT_EQ(settings.networkShare.enabled, 1);
  EXPECT_EQ(settings.networkShare.path, "\\\\server\\share");

  ASSERT_EQ(settings.keyList.GetCount(), 2u) << "the other PC's group is not for this PC";
  auto it = settings.keyList.begin();
  EXPECT_EQ(it->name, "every");
  EXPECT_EQ(it->kind, 1);
  EXPECT_EQ(it->signIn.enabled, 1);
  EXPECT_EQ(it->signIn.accountType, CKeySignInData::kLocalAccount);
  EXPECT_EQ(it->signIn.sid, "S-1-5-21-1-2-3-1001");
  EXPECT_EQ(it->signIn.signInMode, CKeySignInData::kKeyAloneSignsIn);
  Secure::STL::WString password;
  it->signIn.password.Get(password);
  EXPECT_EQ(std::u16string(password.begin(), password.end()), u"pw1");
  ++it;
  EXPECT_EQ(it->name, "mine");
  EXPECT_EQ(it->signIn.accountType, CKeySignInData::kDomainAccount);
  EXPECT_EQ(it->signIn.domain, "DOM");
  EXPECT_EQ(it->signIn.user, "bob");
  EXPECT_EQ(it->signIn.signInMode, CKeySignInData::kPasswordEachTime);
  EXPECT_FALSE(Quorvel::Setting::V2::HasStoredPassword(it->signIn.password));
}

TEST_F(HandOverConvert, ModuleFileNamePlaceholderStaysUnexpanded) {
  V2::CData record = OneEntry([](V1::CKeyData&) {});
  record.screenLock.texts[0] = "<ModuleFileName>\\x";
  record.alarm.texts[0] = "<ModuleFileName>";
  Quorvel::Setting::V3::CData settings;
  manager.ConvertToSetting(record, settings);
  EXPECT_EQ(settings.screenLock.texts[0], "<ModuleFileName>\\x");
  EXPECT_EQ(settings.alarm.texts[0], "<ModuleFileName>");
}

TEST_F(HandOverConvert, OtherComputerNameTakesOnlyTheEveryPcGroup) {
  environment.computerName = "OTHERPC";
  Quorvel::Setting::V3::CData settings;
  manager.ConvertToSetting(Golden("v2_standard.dat"), settings);
  std::vector<std::string> names;
  for (const auto& entry : settings.keyList) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"every", "theirs"}));
}

TEST_F(HandOverConvert, AccountNotOnThisPcKeepsTheKeyWithoutSignIn) {
  // "Alice" in the file, "alice" on this PC: the look-up is exact.
  Quorvel::Setting::V3::CData settings;
  manager.ConvertToSetting(Golden("unknown_account.dat"), settings);
  ASSERT_EQ(settings.keyList.GetCount(), 1u);
  const auto& entry = *settings.keyList.begin();
  EXPECT_EQ(entry.name, "nobody");
  EXPECT_EQ(entry.keys.GetCount(), 1u);
  EXPECT_EQ(entry.signIn.enabled, 0);
  EXPECT_EQ(entry.signIn.accountType, 0);
  EXPECT_EQ(entry.signIn.sid, "");
  EXPECT_FALSE(Quorvel::Setting::V2::HasStoredPassword(entry.signIn.password));
}

TEST_F(HandOverConvert, RefusedRecordsLeaveTheSettingsAlone) {
  EXPECT_EQ(RefusalOf(Golden("only_kind2.dat")), CException::kNoKindOneKey);
  EXPECT_EQ(RefusalOf(Golden("no_identity.dat")), CException::kKeyNotConverted);
  // The account name needs the default character: no name, which a local account may not have.
  EXPECT_EQ(RefusalOf(Golden("unconvertible_account.dat")), CException::kKeyNotConverted);
  EXPECT_EQ(RefusalOf(Golden("yen_account.dat")), CException::kKeyNotConverted) << "no best-fit backslash";

  struct Case {
    const char* what;
    std::function<void(V1::CKeyData&)> change;
    std::uint32_t code;
  } const cases[] = {
      {"kind 3", [](V1::CKeyData& e) { e.kind = 3; }, CException::kKeyNotConverted},
      {"kind 0", [](V1::CKeyData& e) { e.kind = 0; }, CException::kKeyNotConverted},
      {"account type 3", [](V1::CKeyData& e) { e.accountType = 3; }, CException::kKeyNotConverted},
      {"type 1 without a name", [](V1::CKeyData& e) { e.accountName.clear(); }, CException::kKeyNotConverted},
      {"type 2 without names", [](V1::CKeyData& e) { e.accountType = 2; }, CException::kKeyNotConverted},
      {"password kind 3", [](V1::CKeyData& e) { e.passwordKind = 3; }, CException::kKeyNotConverted},
      {"only kind 2", [](V1::CKeyData& e) { e.kind = 2; }, CException::kNoKindOneKey},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RefusalOf(OneEntry(c.change)), c.code) << c.what;
  }
  EXPECT_EQ(RefusalOf(V2::CData()), Quorvel::CException::kMalformed) << "an empty key map";

  environment.computerNameWorks = false;
  EXPECT_EQ(RefusalOf(OneEntry([](V1::CKeyData&) {})), Quorvel::CException::kMalformed) << "no computer name";
}

TEST_F(HandOverConvert, SignInOffOrTypeTwoWithOneNameConverts) {
  struct Case {
    const char* what;
    std::function<void(V1::CKeyData&)> change;
    std::int32_t enabled;
    std::int32_t type;
  } const cases[] = {
      {"sign-in off", [](V1::CKeyData& e) { e.signInEnabled = 0; e.accountType = 9; e.passwordKind = 9; }, 0, 0},
      {"second name only", [](V1::CKeyData& e) { e.accountType = 2; e.secondName = "bob"; }, 1, 2},
      {"first name only", [](V1::CKeyData& e) { e.accountType = 2; e.firstName = "DOM"; }, 1, 2},
  };
  for (const Case& c : cases) {
    Quorvel::Setting::V3::CData settings;
    manager.ConvertToSetting(OneEntry(c.change), settings);
    ASSERT_EQ(settings.keyList.GetCount(), 1u) << c.what;
    EXPECT_EQ(settings.keyList.begin()->signIn.enabled, c.enabled) << c.what;
    EXPECT_EQ(settings.keyList.begin()->signIn.accountType, c.type) << c.what;
  }
}

}  // namespace
