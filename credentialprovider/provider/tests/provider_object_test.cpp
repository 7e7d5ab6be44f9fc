// The provider and tile objects themselves: the usage scenarios they take, their fields and
// texts, the methods the tile does not support, the order in which the logon UI may let them
// go, and the DLL's unload after the last of them.
#include <windows.h>

#include <shlguid.h>
#include <tlhelp32.h>

#include <set>

#include "credentialprovider/provider/tests/expected_tile_texts.h"
#include "credentialprovider/provider/tests/provider_scene.h"
#include "framework/handle.h"

namespace {

using namespace ProviderTest;

constexpr NTSTATUS kLogonFailure = static_cast<NTSTATUS>(0xC000006D);

class ProviderObject : public ProviderScene {
 protected:
  // A tile of the last count; the replay holds it.
  ICredentialProviderCredential& TileAt(DWORD index) {
    ICredentialProviderCredential* tile = replay.Tile(index);
    EXPECT_NE(tile, nullptr);
    return *tile;
  }
};

TEST_F(ProviderObject, TakesTheLogonAndUnlockScenariosOnly) {
  WriteSettings({Entry(kTaro, kWithStoredPassword, 1, u"taro-pass")});
  struct Case {
    // An int rather than the enumeration, so that the table can hold values outside it, such as 6
    // and -1, which are cast at the call.
    int scenario;
    HRESULT expected;
  };
  // In the Windows enumeration 1 is logon and 2 is unlock. 3 (change password) and 4 (credential
  // UI) are real scenarios the provider declines with E_NOTIMPL; 0, 5 and the values outside the
  // enumeration get E_INVALIDARG.
  const Case cases[] = {{0, E_INVALIDARG}, {1, S_OK},         {2, S_OK},         {3, E_NOTIMPL},
                        {4, E_NOTIMPL},    {5, E_INVALIDARG}, {6, E_INVALIDARG}, {-1, E_INVALIDARG}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    EXPECT_EQ(replay.Begin(static_cast<CREDENTIAL_PROVIDER_USAGE_SCENARIO>(c.scenario)), c.expected);
    // Runs after a refused Begin too, so that the next case does not start on top of this one.
    replay.End();
  }
}

TEST_F(ProviderObject, TheSameScenarioTwiceListensOnceAndNothingListensAfterTheRelease) {
  WriteSettings({Entry(kTaro, kWithStoredPassword, 1, u"taro-pass")});
  // With this on, the replay would sign in with the tile as soon as the key makes it an auto logon
  // tile; off, the test sees just the change event.
  replay.signInByItself = false;
  ASSERT_EQ(replay.Begin(CPUS_LOGON), S_OK);
  // Goes to the provider directly, past the replay. If a repeated scenario added a second
  // listener, the one key below would raise two events.
  ASSERT_EQ(replay.Provider()->SetUsageScenario(CPUS_LOGON, 0), S_OK);
  Plug({1});
  ASSERT_TRUE(WaitForChanges(1));
  // WaitForChanges returns as soon as the first event is in, so the extra half second is what
  // gives a second one the chance to show up.
  replay.PumpFor(500);
  EXPECT_EQ(Changes(), 1u) << "one listener, one event";

  replay.End();
  // Lets messages still queued for this thread run before the DLL is asked whether it can go.
  replay.PumpFor(50);
  // A listener left behind would keep the core watching keys, and the DLL loaded.
  EXPECT_EQ(replay.Dll().CanUnloadNow(), S_OK);
  ASSERT_FALSE(sessions.unregistered.empty()) << "the session window went with the last listener";
}

TEST_F(ProviderObject, DescriptorsLabelsAndFieldsReadBackAsTheStringTable) {
  for (const CExpectedText& expected : kExpectedTexts) {
    wchar_t text[256] = {};
    // LoadStringW returns the count of characters without the terminator, so the comparison below
    // covers the exact length. The cast there relies on wchar_t being 16 bits on Windows.
    const int length = ::LoadStringW(replay.Dll().Handle(), expected.id, text, 256);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text), static_cast<std::size_t>(length)), expected.text)
        << expected.id;
  }
  wchar_t none[16] = {};
  // LoadStringW gives 0 for an id without a string. ExpectedText(5001) is likewise empty, and that
  // is the label expected of field 1 below.
  EXPECT_EQ(::LoadStringW(replay.Dll().Handle(), 5001, none, 16), 0) << "the provider's label field has no label";

  WriteSettings({Entry(kTaro, kWithStoredPassword, 1, u"taro-pass")});
  ASSERT_EQ(replay.Begin(CPUS_LOGON), S_OK);
  struct Field {
    CREDENTIAL_PROVIDER_FIELD_TYPE type;
    UINT label;
    GUID fieldType;
    CREDENTIAL_PROVIDER_FIELD_STATE state;
    std::u16string value;
  };
  // The position in this array is the field id, and the label's string id is 5000 plus that id:
  // field 2, the large text, has label 5002 and shows text 5018.
  const Field fields[] = {
      {CPFT_TILE_IMAGE, 5000, CPFG_CREDENTIAL_PROVIDER_LOGO, CPFS_DISPLAY_IN_BOTH, u""},
      {CPFT_SMALL_TEXT, 5001, CPFG_CREDENTIAL_PROVIDER_LABEL, CPFS_HIDDEN, ExpectedText(5010)},
      {CPFT_LARGE_TEXT, 5002, GUID_NULL, CPFS_DISPLAY_IN_BOTH, ExpectedText(5018)},
      {CPFT_SMALL_TEXT, 5003, GUID_NULL, CPFS_HIDDEN, u""},
      {CPFT_SMALL_TEXT, 5004, GUID_NULL, CPFS_DISPLAY_IN_SELECTED_TILE, ExpectedText(5011)},
  };
  // An assertion that stops the test, because the loop indexes the descriptors up to 4.
  ASSERT_EQ(replay.Descriptors().size(), 5u);
  const LogonReplay::CTileView& tile = replay.LastScreen().tiles.at(0);
  for (DWORD id = 0; id < 5; ++id) {
    SCOPED_TRACE(id);
    const LogonReplay::CFieldDescriptor& descriptor = replay.Descriptors()[id];
    EXPECT_EQ(descriptor.id, id);
    EXPECT_EQ(descriptor.type, fields[id].type);
    EXPECT_EQ(descriptor.label, ExpectedText(fields[id].label));
    EXPECT_TRUE(::IsEqualGUID(descriptor.fieldType, fields[id].fieldType));
    EXPECT_EQ(tile.strings[id], fields[id].value);
    EXPECT_EQ(tile.states[id], fields[id].state);
    EXPECT_EQ(tile.interactiveStates[id], CPFIS_NONE);
  }
}

TEST_F(ProviderObject, WhatTheProviderAndTheTileAnswerBesideTheSignIn) {
  WriteSettings({Entry(kTaro, kWithStoredPassword, 1, u"taro-pass")});
  ASSERT_EQ(replay.Begin(CPUS_LOGON), S_OK);
  ICredentialProvider& provider = *replay.Provider();
  // Starts as a non-null junk pointer, so the null check after the failed call proves that the
  // method cleared it rather than left it alone.
  ICredentialProviderCredential* out = reinterpret_cast<ICredentialProviderCredential*>(1);
  EXPECT_EQ(provider.GetCredentialAt(1, &out), E_INVALIDARG) << "at the count";
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(provider.GetCredentialAt(0, nullptr), E_INVALIDARG);
  CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR* descriptor = nullptr;
  // The fields have ids 0 to 4, so 5 is the first one out of range.
  EXPECT_EQ(provider.GetFieldDescriptorAt(5, &descriptor), E_INVALIDARG);
  EXPECT_EQ(provider.GetFieldDescriptorCount(nullptr), E_INVALIDARG);
  EXPECT_EQ(provider.SetSerialization(nullptr), E_NOTIMPL);
  DWORD count = 0;
  DWORD defaultIndex = 0;
  EXPECT_EQ(provider.GetCredentialCount(&count, &defaultIndex, nullptr), E_INVALIDARG);

  ICredentialProviderCredential& tile = TileAt(0);
  Framework::CComPtr<ICredentialProviderCredentialWithFieldOptions> options;
  ASSERT_EQ(options.QueryFrom(&tile, IID_ICredentialProviderCredentialWithFieldOptions), S_OK);
  // Runs one past the last field on purpose. GetFieldOptions answers S_OK and CPCFO_NONE even for
  // id 5, while GetFieldState and GetStringValue refuse that id further down.
  for (DWORD id = 0; id < 6; ++id) {
    // Preset to a value that no field is expected to have, so a method that returns S_OK without
    // writing the option fails the check.
    CREDENTIAL_PROVIDER_CREDENTIAL_FIELD_OPTIONS option = CPCFO_IS_EMAIL_ADDRESS;
    EXPECT_EQ(options->GetFieldOptions(id, &option), S_OK);
    EXPECT_EQ(option, id == 0 ? CPCFO_ENABLE_TOUCH_KEYBOARD_AUTO_INVOKE : CPCFO_NONE) << id;
    EXPECT_EQ(tile.SetStringValue(id, L"typed"), E_INVALIDARG) << id;
  }
  EXPECT_EQ(options->GetFieldOptions(0, nullptr), E_INVALIDARG);

  const LogonReplay::CTileView& view = replay.LastScreen().tiles[0];
  EXPECT_EQ(view.sidResult, S_FALSE) << "a tile made without a user object has no SID";
  EXPECT_EQ(view.bitmapResult, S_OK);
  EXPECT_EQ(view.bitmapSize.cx, 128);
  EXPECT_EQ(view.bitmapSize.cy, 128);
  // The same junk pointer check as for GetCredentialAt; field 1 is a text field, so it has no
  // bitmap to give.
  HBITMAP bitmap = reinterpret_cast<HBITMAP>(1);
  EXPECT_EQ(tile.GetBitmapValue(1, &bitmap), E_INVALIDARG);
  EXPECT_EQ(bitmap, nullptr);

  BOOL checked = FALSE;
  LPWSTR label = nullptr;
  DWORD value = 0;
  LPWSTR text = nullptr;
  // Valid out pointers are passed from here on, so E_NOTIMPL is the answer to the method itself
  // and not to a bad argument.
  EXPECT_EQ(tile.GetCheckboxValue(0, &checked, &label), E_NOTIMPL);
  EXPECT_EQ(tile.GetSubmitButtonValue(0, &value), E_NOTIMPL);
  EXPECT_EQ(tile.GetComboBoxValueCount(0, &value, &value), E_NOTIMPL);
  EXPECT_EQ(tile.GetComboBoxValueAt(0, 0, &text), E_NOTIMPL);
  EXPECT_EQ(tile.SetCheckboxValue(0, TRUE), E_NOTIMPL);
  EXPECT_EQ(tile.SetComboBoxSelectedValue(0, 0), E_NOTIMPL);
  EXPECT_EQ(tile.CommandLinkClicked(0), E_NOTIMPL);
  EXPECT_EQ(tile.Advise(nullptr), E_INVALIDARG);
  EXPECT_EQ(tile.SetSelected(nullptr), E_INVALIDARG);
  EXPECT_EQ(tile.SetDeselected(), S_OK);
  CREDENTIAL_PROVIDER_FIELD_STATE state;
  CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE interactive;
  EXPECT_EQ(tile.GetFieldState(5, &state, &interactive), E_INVALIDARG);
  EXPECT_EQ(tile.GetStringValue(5, &text), E_INVALIDARG);
}

TEST_F(ProviderObject, TilesTheLogonUiHoldsLongerThanTheProviderStillAnswer) {
  WriteSettings({Entry(kTaro, kWithStoredPassword, 1, u"taro-pass")});
  replay.signInByItself = false;
  ASSERT_EQ(replay.Begin(CPUS_LOGON), S_OK);
  // A tile of the first count, which the rebuild after the key drops.
  Framework::CComPtr<ICredentialProviderCredential> dropped;
  // Has to happen before the key is plugged in, since afterwards index 0 names a tile of the new
  // count.
  dropped.Share(replay.Tile(0));
  Plug({1});
  ASSERT_TRUE(WaitForChanges(1));
  BOOL autoLogon = FALSE;
  ASSERT_EQ(replay.Select(0, autoLogon), S_OK);
  // Serialized while the provider still lives; its result is reported after the release, as a slow
  // sign-in would have it.
  LogonReplay::CSignIn signIn = replay.Serialize(0);
  ASSERT_TRUE(signIn.serialized);

  // From here on the tiles are on their own: they must answer without reaching into the provider.
  replay.ReleaseProvider();
  replay.Report(signIn, kLogonFailure, 0);
  EXPECT_EQ(signIn.reportResult, S_OK);
  EXPECT_EQ(signIn.resultText, ExpectedText(5100));
  // With a live provider, selecting a tile whose stored password was refused opens a password
  // dialog, as the Refused cases in sign_in_test.cpp show. Here the same selection must succeed
  // and do nothing.
  ASSERT_EQ(replay.Select(0, autoLogon), S_OK) << "the refused tile asks its provider for a dialog";
  EXPECT_FALSE(autoLogon);
  EXPECT_TRUE(dialogs.Starts().empty()) << "a provider that has gone opens no dialog";

  LPWSTR text = nullptr;
  CREDENTIAL_PROVIDER_STATUS_ICON icon = CPSI_NONE;
  // This tile was never serialized, yet it still has to take a result. The text it hands out
  // belongs to the caller, who frees it with CoTaskMemFree.
  EXPECT_EQ(dropped->ReportResult(kLogonFailure, 0, &text, &icon), S_OK);
  ::CoTaskMemFree(text);
  EXPECT_EQ(dropped->SetSelected(&autoLogon), S_OK);
  EXPECT_FALSE(autoLogon);
}

std::set<DWORD> ThreadsOfThisProcess() {
  std::set<DWORD> threads;
  // A thread snapshot covers the whole system whatever process id is passed, hence the owner check
  // in the loop.
  const Framework::CHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  THREADENTRY32 entry = {};
  // Thread32First fails unless the size is filled in beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Thread32First(snapshot.Get(), &entry); more; more = ::Thread32Next(snapshot.Get(), &entry)) {
    if (entry.th32OwnerProcessID == ::GetCurrentProcessId()) threads.insert(entry.th32ThreadID);
  }
  return threads;
}

// Frees the DLL on a thread of its own, so that an unload that hangs runs into the test's timeout
// instead of blocking the test forever.
DWORD WINAPI FreeLibraryThread(void* module) {
  ::FreeLibrary(static_cast<HMODULE>(module));
  return 0;
}

TEST_F(ProviderObject, AfterTheLastReleaseTheDllUnloadsAtOnceAndLeavesNoThread) {
  // Taro's entry has no stored password, so his key opens a dialog instead of signing in.
  WriteSettings({Entry(kTaro, kWithStoredPassword, 1), Entry(kHanako, kWithStoredPassword, 2, u"hana")});
  // Taken before Begin, so that threads started for the provider count as new ones later.
  const std::set<DWORD> before = ThreadsOfThisProcess();
  ASSERT_EQ(replay.Begin(CPUS_LOGON), S_OK);
  Plug({1});  // a dialog thread, beside the core's key watching
  ASSERT_TRUE(WaitForChanges(1));
  ASSERT_EQ(dialogs.Starts().size(), 1u);
  EXPECT_EQ(replay.Dll().CanUnloadNow(), S_FALSE) << "a provider lives";

  replay.End();
  EXPECT_EQ(replay.Dll().CanUnloadNow(), S_OK);
  // Detach hands the module over to the new thread, whose FreeLibrary has to be the last one for
  // the DLL to unload.
  const Framework::CHandle thread(::CreateThread(nullptr, 0, &FreeLibraryThread, replay.Dll().Detach(), 0, nullptr));
  ASSERT_TRUE(thread.IsValid());
  EXPECT_EQ(::WaitForSingleObject(thread.Get(), 20000), WAIT_OBJECT_0) << "FreeLibrary did not return";
  // GetModuleHandleW adds no reference, so the check does not itself keep the DLL loaded.
  EXPECT_EQ(::GetModuleHandleW(TarnixTest::TestBuildPath().c_str()), nullptr) << "the DLL is unloaded";
  // The wait above merely notes a failure and goes on; this one stops the test if the thread is
  // still running.
  ASSERT_EQ(::WaitForSingleObject(thread.Get(), 0), WAIT_OBJECT_0);
  std::set<DWORD> left = ThreadsOfThisProcess();
  // The freeing thread is the test's own and started after the first snapshot, so it is taken out
  // in case it is still listed.
  left.erase(::GetThreadId(thread.Get()));
  // Compared in one direction: a thread that ended in the meantime is fine, a new one is not.
  for (DWORD id : left) EXPECT_TRUE(before.count(id) == 1) << "thread " << id << " is left";
}

}  // namespace
