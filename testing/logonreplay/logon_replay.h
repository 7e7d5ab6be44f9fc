// A replay of the Windows logon UI against the DLL's test build: it loads the DLL, takes its
// class objects with DllGetClassObject and calls the filter, the provider and the tiles in the
// order the logon UI does, on the calling thread, which must be a COM apartment thread whose
// messages the replay pumps:
//
//   1. Filter;
//   2. SetUsageScenario, SetUserArray (when there is an array), Advise;
//   3. the field descriptors;
//   4. GetCredentialCount, GetCredentialAt and Advise on each tile;
//   5. for a default with auto-logon, SetSelected and GetSerialization;
//   6. ReportResult with the result the test sets;
//   7. after each CredentialsChanged, step 4 again (and 5 and 6);
//   8. at the end, UnAdvise and Release.
//
// Tests put their fakes in place through the test build's export first. What the replay saw
// stays readable afterwards; an observer can draw each screen as it comes (a demo shows the
// tiles as the logon screen does).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "credentialprovider/interfaces/credential_provider_interfaces.h"
#include "credentialprovider/platform/platform.h"
#include "framework/com/com_object.h"
#include "framework/com/com_ptr.h"
#include "testing/logonreplay/replay_sinks.h"
#include "testing/logonreplay/serialization_decoder.h"
#include "testing/providertestbuild/dll_under_test.h"

namespace LogonReplay {

// One tile as the logon UI reads it.
struct CTileView {
  std::vector<std::u16string> strings;  // GetStringValue of each field
  std::vector<CREDENTIAL_PROVIDER_FIELD_STATE> states;
  std::vector<CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE> interactiveStates;
  HRESULT sidResult = E_FAIL;
  std::u16string sid;
  HRESULT bitmapResult = E_FAIL;
  SIZE bitmapSize = {0, 0};
};

// What one count gave.
struct CScreen {
  HRESULT result = E_FAIL;
  DWORD count = 0;
  DWORD defaultIndex = CREDENTIAL_PROVIDER_NO_DEFAULT;
  BOOL autoLogon = FALSE;
  std::vector<CTileView> tiles;
};

// One sign-in: the selection, the serialization and the result reported back.
struct CSignIn {
  DWORD tile = 0;
  BOOL autoLogon = FALSE;  // as SetSelected answered
  HRESULT serializationResult = E_FAIL;
  CREDENTIAL_PROVIDER_GET_SERIALIZATION_RESPONSE response = CPGSR_NO_CREDENTIAL_NOT_FINISHED;
  std::u16string statusText;
  CREDENTIAL_PROVIDER_STATUS_ICON statusIcon = CPSI_NONE;
  bool serialized = false;
  CDecodedLogon logon;
  bool reported = false;
  NTSTATUS status = 0;
  NTSTATUS subStatus = 0;
  HRESULT reportResult = E_FAIL;
  std::u16string resultText;
  CREDENTIAL_PROVIDER_STATUS_ICON resultIcon = CPSI_NONE;
};

struct CFieldDescriptor {
  DWORD id = 0;
  CREDENTIAL_PROVIDER_FIELD_TYPE type = CPFT_INVALID;
  std::u16string label;
  GUID fieldType = GUID_NULL;
};

class IReplayObserver {
 public:
  virtual ~IReplayObserver() = default;
  // After each count, with the tiles read; `replay` gives the tiles themselves.
  virtual void OnScreen(const CScreen& screen, class CLogonReplay& replay) = 0;
};

class CLogonReplay {
 public:
  // Joins the calling thread to a COM apartment and loads the DLL's test build.
  CLogonReplay();
  // Ends the replay (step 8) if it was not ended.
  ~CLogonReplay();
  CLogonReplay(const CLogonReplay&) = delete;
  CLogonReplay& operator=(const CLogonReplay&) = delete;

  bool Loaded() const { return m_dll.IsLoaded(); }
  TarnixTest::CLoadedDll& Dll() { return m_dll; }
  // Before the first class object: the fakes the DLL uses instead of the system.
  HRESULT SetUpPlatform(const CredentialProvider::CPlatform& fakes) const;

  // What the replay does by itself in step 5 and 6.
  bool signInByItself = true;
  NTSTATUS signInStatus = 0;
  NTSTATUS signInSubStatus = 0;
  IReplayObserver* observer = nullptr;
  // The window the tiles may put their own windows over.
  HWND ownerWindow = nullptr;

  // Step 1: the allow flags after the filter, one for each class id.
  HRESULT Filter(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario, const std::vector<GUID>& providers,
                 std::vector<BOOL>& allow);
  // Steps 2 to 5 (and 6): the provider from its class object; S_OK unless one of the calls
  // failed, whose answer it is then (the steps after it are not played).
  HRESULT Begin(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario, ICredentialProviderUserArray* users = nullptr);
  // Step 4 now (with 5 and 6).
  const CScreen& Count();
  // Pumps this thread's messages, playing step 7 after each CredentialsChanged, until the
  // condition holds (true) or the time is up (false).
  bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);
  void PumpFor(DWORD ms);

  // The steps one by one, for tests that come between them.
  HRESULT Select(DWORD tile, BOOL& autoLogon);
  CSignIn Serialize(DWORD tile);
  void Report(CSignIn& signIn, NTSTATUS status, NTSTATUS subStatus);

  // Step 8: UnAdvise on the tiles and the provider, then every reference given back.
  void End();
  // Only the provider's reference (after UnAdvise), for a test that keeps a tile longer.
  void ReleaseProvider();

  // What the replay holds and saw.
  ICredentialProvider* Provider() const { return m_provider.Get(); }
  std::size_t TileCount() const { return m_tiles.size(); }
  ICredentialProviderCredential* Tile(DWORD index) const;
  const std::vector<CFieldDescriptor>& Descriptors() const { return m_descriptors; }
  const std::vector<CScreen>& Screens() const { return m_screens; }
  const CScreen& LastScreen() const;
  const std::vector<CSignIn>& SignIns() const { return m_signIns; }
  const std::vector<CCredentialsChangedCall>& CredentialsChangedCalls() const;
  // The sink's context the provider was advised with.
  static constexpr UINT_PTR kAdviseContext = 0x5EED;

 private:
  CTileView Read(ICredentialProviderCredential& tile) const;
  void ReleaseTiles();
  void SignInWithDefault(const CScreen& screen);

  HRESULT m_apartment;
  TarnixTest::CLoadedDll m_dll;
  Framework::CComPtr<ICredentialProvider> m_provider;
  Framework::CComPtr<Framework::CComObject<CProviderEventsSink>> m_events;
  std::vector<Framework::CComPtr<ICredentialProviderCredential>> m_tiles;
  std::vector<Framework::CComPtr<Framework::CComObject<CCredentialEventsSink>>> m_tileEvents;
  std::vector<CFieldDescriptor> m_descriptors;
  std::vector<CScreen> m_screens;
  std::vector<CSignIn> m_signIns;
  std::size_t m_changesSeen = 0;
};

}  // namespace LogonReplay
