// What the provider's tests share: a PC with two local accounts and their keys, every seam of the
// DLL's test build replaced by a fake, the machine record planted, setting.dat written as the
// product writes it, and the replay of the logon UI that plays against the DLL.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "credentialprovider/core/tests/core_test_support.h"
#include "testing/accountsfake/fake_account_api.h"
#include "testing/corefakes/core_fakes.h"
#include "testing/sessionfakes/fake_session_notification.h"
#include "testing/sessionfakes/scripted_term_service.h"
#include "testing/logonfake/fake_logon_api.h"
#include "testing/logonreplay/logon_replay.h"
#include "testing/logonreplay/scripted_dialog_threads.h"
#include "testing/usbfake/switch_device_io.h"

namespace ProviderTest {

// The two accounts of the PC; the session's user is Taro.
using CTestAccount = CoreTest::CLocalAccount;
using CoreTest::kComputer;
using CoreTest::QualifiedName;
inline const CTestAccount kTaro{"taro", L"taro", L"\u5c71\u7530 \u592a\u90ce", "S-1-5-21-1-1001"};  // 山田 太郎
inline const CTestAccount kHanako{"hanako", L"hanako", L"\u82b1\u5b50", "S-1-5-21-1-1002"};         // 花子

// A case's description as a test name.
std::string TestName(const char* what);
std::u16string Utf16(const std::string& ascii);
// Code page 932 of a UTF-16 text, as the product keeps display names.
std::string Cp932(const std::wstring& text);

// Values of sign-in entries: 1 the key signs in with the stored password, 2 the password is
// asked each time.
inline constexpr std::int32_t kWithStoredPassword = 1;
inline constexpr std::int32_t kAskEachTime = 2;

// The fakes are a base: they outlive the replay, which frees the DLL that uses them.
class ProviderScene : public ::testing::Test, protected CoreTest::CCoreSeamFakes {
 protected:
  void SetUp() override;
  void TearDown() override;

  // setting.dat with key sign-in on and these entries.
  void WriteSettings(const std::vector<Quorvel::Setting::V2::CKeyData>& entries);
  // A local account's entry selected by key n, with a stored password when one is given.
  static Quorvel::Setting::V2::CKeyData Entry(const CTestAccount& account, std::int32_t mode, std::uint16_t key,
                                              const char16_t* password = nullptr);
  // The keys now plugged in, and a device change as Windows raises it.
  void Plug(const std::vector<std::uint16_t>& keys);
  // Plug, then pump until the key watching has walked the new tree and told the core.
  void PlugAndSettle(const std::vector<std::uint16_t>& keys);
  // The session window the core registered for session changes.
  HWND SessionWindow() const;
  // WM_WTSSESSION_CHANGE as Windows sends it to that window.
  void SendSessionChange(WPARAM code);
  std::size_t Changes() const { return replay.CredentialsChangedCalls().size(); }
  // Pumps until the provider said its tiles changed this often.
  bool WaitForChanges(std::size_t count, DWORD timeoutMs = 5000);

  // Declared before the replay, which frees the DLL that uses them.
  Testing::CFakeLogonApi logon;
  std::vector<std::unique_ptr<UsbFake::CFakeDeviceIo>> topologies;
  LogonReplay::CScriptedDialogThreads dialogs;
  LogonReplay::CLogonReplay replay;
};

}  // namespace ProviderTest
