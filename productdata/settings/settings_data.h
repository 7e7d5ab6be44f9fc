// The in-memory settings record: what "setting.dat" holds. The general, screen-lock and alarm
// parts belong to the lock program; this system keeps and writes them back unchanged.
// Construction gives zeros and empty strings; Setting::CManager::SetDefaults gives the defaults.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "productdata/settings/key_data.h"

namespace Quorvel::Setting::V2 {

class CWholeData {
 public:
  virtual ~CWholeData() = default;
  std::int32_t values[4] = {};
};

// The lock password, kept only as its digest.
class CPasswordData {
 public:
  enum : std::int32_t { kKeyOrPassword = 1, kKeyAndPassword = 2 };

  virtual ~CPasswordData() = default;

  // 1 when the MD5 of the multibyte password, as 32 upper-case hexadecimal digits, equals the
  // stored digest exactly; 0 otherwise, also when hashing fails.
  int Check(std::string_view password) const;

  std::int32_t enabled = 0;
  std::string digest;
  std::int32_t mode = 0;
};

class CScreenLockData {
 public:
  virtual ~CScreenLockData() = default;
  std::string texts[2];
  std::int32_t values[2] = {};
};

class CAlarmData {
 public:
  virtual ~CAlarmData() = default;
  std::int32_t values[8] = {};
  std::string texts[3];
};

class CSignInData {
 public:
  virtual ~CSignInData() = default;
  std::int32_t keySignIn = 0;
  // Set and saved by the sign-in options dialog; no decision here reads it.
  std::int32_t option = 0;
  std::int32_t allowOther = 0;
};

class CData {
 public:
  virtual ~CData() = default;

  CWholeData whole;
  CPasswordData password;
  CScreenLockData screenLock;
  CAlarmData alarm;
  CKeyList keyList;
  CSignInData signIn;
};

}  // namespace Quorvel::Setting::V2

namespace Quorvel::Setting::V3 {

class CNetworkShareData {
 public:
  virtual ~CNetworkShareData() = default;
  std::int32_t enabled = 0;
  std::string path;
};

class CData : public V2::CData {
 public:
  CNetworkShareData networkShare;
};

}  // namespace Quorvel::Setting::V3
