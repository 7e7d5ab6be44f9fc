/*
 * Builds a fake PC for each test and drives it. SetUp clears the data files, plants the machine
 * record, accounts and an empty USB tree, and hands the fakes to the DLL, all before a test begins
 * the replay. Tests then write settings, begin and plug keys: Plug swaps the tree and raises a
 * device change, and the pumping waits let the resulting messages run on the test's thread.
 * TearDown ends the replay before it removes the files.
 */
#include "credentialprovider/provider/tests/provider_scene.h"

#include <wtsapi32.h>

#include <cctype>

namespace ProviderTest {

std::string TestName(const char* what) {
  std::string name = what;
  // googletest takes letters, digits and underscores in a parameter's name, so "account disabled"
  // becomes "account_disabled". Descriptions within one suite must still differ afterwards.
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

std::u16string Utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::string Cp932(const std::wstring& text) {
  const int size =
      ::WideCharToMultiByte(932, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(932, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

void ProviderScene::SetUp() {
  ASSERT_TRUE(replay.Loaded());
  CoreTest::RemoveDataFiles();
  ASSERT_TRUE(CoreTest::PlantMachineRecord());

  CoreTest::SetUpLocalAccounts(accounts, {&kTaro, &kHanako});
  Plug({});

  CredentialProvider::CPlatform fakes{};
  PutInto(fakes);
  fakes.logon = &logon;
  fakes.dialogThreads = &dialogs;
  ASSERT_EQ(replay.SetUpPlatform(fakes), S_OK);
}

void ProviderScene::TearDown() {
  replay.End();
  replay.PumpFor(20);
  CoreTest::RemoveDataFiles();
  CoreTest::RemoveMachineRecord();
}

void ProviderScene::WriteSettings(const std::vector<Quorvel::Setting::V2::CKeyData>& entries) {
  ASSERT_TRUE(CoreTest::SaveSettings(CoreTest::SettingsWith(1, entries)));
}

Quorvel::Setting::V2::CKeyData ProviderScene::Entry(const CTestAccount& account, std::int32_t mode, std::uint16_t key,
                                                    const char16_t* password) {
  const std::u16string stored = password != nullptr ? password : u"";
  // A null password makes an entry without one, whose key asks at first sign-in; an empty text
  // would count as stored.
  return CoreTest::LocalEntry(account.sid, mode, CoreTest::KeyIds({key}), password != nullptr ? &stored : nullptr);
}

void ProviderScene::Plug(const std::vector<std::uint16_t>& keys) {
  // Earlier trees stay in the list until the test ends, because usb gets a bare pointer and a walk
  // may still be reading the old tree.
  topologies.push_back(CoreTest::Plugged(keys));
  usb.Use(topologies.back().get());
  CoreTest::RaiseDeviceChange();
}

void ProviderScene::PlugAndSettle(const std::vector<std::uint16_t>& keys) {
  // Read before Plug; read afterwards, it could already include the new walk, and the wait would
  // run out.
  const int walks = usb.Walks();
  Plug(keys);
  ASSERT_TRUE(replay.PumpUntil([&] { return usb.Walks() > walks; })) << "the keys were never walked";
  // The walk's notification is posted to the core's window on this thread.
  replay.PumpFor(300);
}

HWND ProviderScene::SessionWindow() const { return sessions.registered.empty() ? nullptr : sessions.registered.back(); }

void ProviderScene::SendSessionChange(WPARAM code) {
  // SendMessage returns after the window has handled the message, so callers see its direct
  // effects at once.
  ASSERT_NE(SessionWindow(), nullptr);
  ::SendMessageA(SessionWindow(), WM_WTSSESSION_CHANGE, code, 1);
}

bool ProviderScene::WaitForChanges(std::size_t count, DWORD timeoutMs) {
  return replay.PumpUntil([&] { return Changes() >= count; }, timeoutMs);
}

}  // namespace ProviderTest
