#include "productdata/settings/tests/settings_test_support.h"

namespace SettingsTest {

void FillKnown(Quorvel::Setting::V3::CData& data) {
  data = Quorvel::Setting::V3::CData{};
  const std::int32_t whole[] = {1, 2, 3, 600};
  for (int i = 0; i < 4; ++i) data.whole.values[i] = whole[i];
  data.password.enabled = 1;
  data.password.digest = "1A1DC91C907325C69271DDF0C944BC72";  // MD5 of "pass"
  data.password.mode = 1;
  data.screenLock.texts[0] = "lock";
  data.screenLock.texts[1] = "\x83\x8d\x83\x62\x83\x4e";  // ロック
  data.screenLock.values[0] = 0;
  data.screenLock.values[1] = 60;
  const std::int32_t alarm[] = {1, 30, 10, 30, 10, 3, 30, 1};
  for (int i = 0; i < 8; ++i) data.alarm.values[i] = alarm[i];
  data.alarm.texts[0] = "a";
  data.alarm.texts[2] = "c";

  Quorvel::Setting::V2::CKeyData first = Entry({Id(0x0781, 0x5567, "AB12"), Id(0x090C, 0x1000, "XYZ")}, 1);
  first.name = "\x8c\xae" "1";  // 鍵1
  first.signIn.enabled = 1;
  first.signIn.accountType = 1;
  first.signIn.sid = "S-1-5-21-1-2-3-1001";
  first.signIn.user = "taro";
  first.signIn.signInMode = 1;
  first.signIn.password.Set(Secure::STL::WString(u"Secret!"));
  Quorvel::Setting::V2::CKeyData second = Entry({Id(0x1234, 0x5678, "S3")}, 2);
  second.name = "spare";
  second.signIn.accountType = 2;
  second.signIn.domain = "CORP";
  second.signIn.user = "hanako";
  second.signIn.signInMode = 2;
  data.keyList.Add(first);
  data.keyList.Add(second);

  data.signIn.keySignIn = 1;
  data.signIn.allowOther = 0;
  data.networkShare.enabled = 1;
  data.networkShare.path = "\\\\server\\\x8b\xa4\x97\x4c";  // \\server\共有
}

}  // namespace SettingsTest
