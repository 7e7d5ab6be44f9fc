// The PC a sign-in is played on: two local accounts and the session of one of them in the fake
// accounts, the fake LSA, a USB tree into which the one registered key is plugged or from which
// it is pulled, the core's other seams, the machine record planted with its sealing key, and
// the data folder's files. The DLL's test build takes these fakes; its dialog threads stay
// the product's own.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "credentialprovider/core/tests/core_test_support.h"
#include "credentialprovider/platform/platform.h"
#include "productdata/keys/usb_info_data.h"
#include "productdata/settings/settings_data.h"
#include "testing/logonfake/fake_logon_api.h"
#include "testing/usbfake/fake_device_io.h"

namespace Demo {

using CAccount = CoreTest::CLocalAccount;
using CoreTest::kComputer;
inline const CAccount kTaro{"taro", L"taro", L"\u5c71\u7530 \u592a\u90ce", "S-1-5-21-1-1001"};       // 山田 太郎
inline const CAccount kHanako{"hanako", L"hanako", L"\u4f50\u85e4 \u82b1\u5b50", "S-1-5-21-1-1002"};  // 佐藤 花子

// Values of a key entry's sign-in: 1 the key signs in with the stored password (asked once at
// the first sign-in), 2 the password is asked each time.
inline constexpr std::int32_t kKeySignsIn = 1;

class CSignInPc : public CoreTest::CCoreSeamFakes {
 public:
  // The accounts, the session of taro (active) and an empty USB tree.
  CSignInPc();
  // The data folder's files and the machine record go with it.
  ~CSignInPc();
  CSignInPc(const CSignInPc&) = delete;
  CSignInPc& operator=(const CSignInPc&) = delete;

  // For the DLL's test build: every seam but the dialog threads.
  CredentialProvider::CPlatform Fakes();

  // A fresh data folder, the machine record planted, and setting.dat with key sign-in on, other
  // ways of signing in forbidden and these entries.
  bool PrepareData(const std::vector<Quorvel::Setting::V2::CKeyData>& entries);
  // The entry of the registered key for a local account, with a stored password when one is given.
  static Quorvel::Setting::V2::CKeyData KeyEntry(const CAccount& account, const char16_t* password = nullptr);
  // The registered key's identity: vendor 0x0781, product 1, serial "KEY1".
  static CUsbInfoData Key();

  // The key plugged in (or pulled), with the device change raised as Windows raises it.
  void PlugKey(bool in);
  bool KeyIn() const { return m_keyIn; }
  // How many walks of the USB tree began.
  int Walks() const { return usb.Walks(); }

  Testing::CFakeLogonApi logon;

 private:
  // Every tree used stays, since a walk may still be on its way through one.
  std::vector<std::unique_ptr<UsbFake::CFakeDeviceIo>> m_trees;
  bool m_keyIn = false;
};

}  // namespace Demo
