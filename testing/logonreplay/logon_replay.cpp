#include "testing/logonreplay/logon_replay.h"

#include <objbase.h>

#include "credentialprovider/interfaces/class_ids.h"

namespace LogonReplay {

namespace {

// Takes over a text the DLL handed out.
std::u16string TakeText(LPWSTR text) {
  if (text == nullptr) return {};
  std::u16string copy(reinterpret_cast<const char16_t*>(text));
  ::CoTaskMemFree(text);
  return copy;
}

template <class Interface>
HRESULT CreateFromClassObject(TarnixTest::CLoadedDll& dll, const CLSID& clsid, REFIID iid,
                              Framework::CComPtr<Interface>& out) {
  Framework::CComPtr<IClassFactory> factory;
  HRESULT hr = dll.GetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(factory.Receive()));
  if (FAILED(hr)) return hr;
  return factory->CreateInstance(nullptr, iid, reinterpret_cast<void**>(out.Receive()));
}

}  // namespace

CLogonReplay::CLogonReplay()
    : m_apartment(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)), m_dll(TarnixTest::TestBuildPath()) {}

CLogonReplay::~CLogonReplay() {
  End();
  m_dll.Free();
  if (SUCCEEDED(m_apartment)) ::CoUninitialize();
}

HRESULT CLogonReplay::SetUpPlatform(const CredentialProvider::CPlatform& fakes) const {
  return m_dll.SetUpTestPlatform(fakes);
}

HRESULT CLogonReplay::Filter(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario, const std::vector<GUID>& providers,
                             std::vector<BOOL>& allow) {
  Framework::CComPtr<ICredentialProviderFilter> filter;
  HRESULT hr = CreateFromClassObject(m_dll, CredentialProvider::kFilterClassId, IID_ICredentialProviderFilter, filter);
  if (FAILED(hr)) return hr;
  std::vector<GUID> ids = providers;
  allow.assign(providers.size(), TRUE);
  return filter->Filter(scenario, 0, ids.data(), allow.data(), static_cast<DWORD>(ids.size()));
}

HRESULT CLogonReplay::Begin(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario, ICredentialProviderUserArray* users) {
  HRESULT hr = CreateFromClassObject(m_dll, CredentialProvider::kProviderClassId, IID_ICredentialProvider, m_provider);
  if (FAILED(hr)) return hr;
  hr = m_provider->SetUsageScenario(scenario, 0);
  if (FAILED(hr)) return hr;
  if (users != nullptr) {
    Framework::CComPtr<ICredentialProviderSetUserArray> setter;
    hr = setter.QueryFrom(m_provider.Get(), IID_ICredentialProviderSetUserArray);
    if (SUCCEEDED(hr)) hr = setter->SetUserArray(users);
    if (FAILED(hr)) return hr;
  }
  m_events.Attach(new Framework::CComObject<CProviderEventsSink>());
  hr = m_provider->Advise(m_events.Get(), kAdviseContext);
  if (FAILED(hr)) return hr;

  DWORD fields = 0;
  hr = m_provider->GetFieldDescriptorCount(&fields);
  if (FAILED(hr)) return hr;
  m_descriptors.clear();
  for (DWORD i = 0; i < fields; ++i) {
    CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR* copy = nullptr;
    hr = m_provider->GetFieldDescriptorAt(i, &copy);
    if (FAILED(hr)) return hr;
    m_descriptors.push_back({copy->dwFieldID, copy->cpft, TakeText(copy->pszLabel), copy->guidFieldType});
    ::CoTaskMemFree(copy);
  }
  return Count().result;
}

const CScreen& CLogonReplay::Count() {
  ReleaseTiles();
  CScreen screen;
  if (m_provider) {
    screen.result = m_provider->GetCredentialCount(&screen.count, &screen.defaultIndex, &screen.autoLogon);
    for (DWORD i = 0; SUCCEEDED(screen.result) && i < screen.count; ++i) {
      Framework::CComPtr<ICredentialProviderCredential> tile;
      if (FAILED(m_provider->GetCredentialAt(i, tile.Receive())) || !tile) {
        screen.result = E_POINTER;
        break;
      }
      auto* events = new Framework::CComObject<CCredentialEventsSink>();
      events->window = ownerWindow;
      m_tileEvents.emplace_back().Attach(events);
      tile->Advise(events);
      screen.tiles.push_back(Read(*tile.Get()));
      m_tiles.push_back(std::move(tile));
    }
  }
  m_changesSeen = m_events ? m_events->calls.size() : 0;
  m_screens.push_back(screen);
  if (observer != nullptr) observer->OnScreen(m_screens.back(), *this);
  SignInWithDefault(m_screens.back());
  return m_screens.back();
}

CTileView CLogonReplay::Read(ICredentialProviderCredential& tile) const {
  CTileView view;
  for (DWORD id = 0; id < m_descriptors.size(); ++id) {
    LPWSTR text = nullptr;
    view.strings.push_back(SUCCEEDED(tile.GetStringValue(id, &text)) ? TakeText(text) : u"(failed)");
    CREDENTIAL_PROVIDER_FIELD_STATE state = CPFS_HIDDEN;
    CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE interactive = CPFIS_NONE;
    tile.GetFieldState(id, &state, &interactive);
    view.states.push_back(state);
    view.interactiveStates.push_back(interactive);
  }
  Framework::CComPtr<ICredentialProviderCredential2> second;
  if (SUCCEEDED(second.QueryFrom(&tile, IID_ICredentialProviderCredential2))) {
    LPWSTR sid = nullptr;
    view.sidResult = second->GetUserSid(&sid);
    view.sid = TakeText(sid);
  }
  HBITMAP bitmap = nullptr;
  view.bitmapResult = tile.GetBitmapValue(0, &bitmap);
  if (bitmap != nullptr) {
    BITMAP info = {};
    if (::GetObjectW(bitmap, sizeof info, &info) != 0) view.bitmapSize = {info.bmWidth, info.bmHeight};
    ::DeleteObject(bitmap);
  }
  return view;
}

void CLogonReplay::SignInWithDefault(const CScreen& screen) {
  if (!signInByItself || FAILED(screen.result) || !screen.autoLogon || screen.defaultIndex >= screen.count) return;
  const DWORD tile = screen.defaultIndex;
  BOOL autoLogon = FALSE;
  if (FAILED(Select(tile, autoLogon)) || !autoLogon) return;
  CSignIn signIn = Serialize(tile);
  signIn.autoLogon = autoLogon;
  if (signIn.serialized) Report(signIn, signInStatus, signInSubStatus);
  m_signIns.push_back(signIn);
}

HRESULT CLogonReplay::Select(DWORD tile, BOOL& autoLogon) {
  autoLogon = FALSE;
  if (tile >= m_tiles.size()) return E_INVALIDARG;
  return m_tiles[tile]->SetSelected(&autoLogon);
}

CSignIn CLogonReplay::Serialize(DWORD tile) {
  CSignIn signIn;
  signIn.tile = tile;
  if (tile >= m_tiles.size()) return signIn;
  CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION serialization = {};
  LPWSTR text = nullptr;
  signIn.serializationResult =
      m_tiles[tile]->GetSerialization(&signIn.response, &serialization, &text, &signIn.statusIcon);
  signIn.statusText = TakeText(text);
  if (SUCCEEDED(signIn.serializationResult) && signIn.response == CPGSR_RETURN_CREDENTIAL_FINISHED) {
    signIn.serialized = true;
    signIn.logon = DecodeSerialization(serialization);
  }
  if (serialization.rgbSerialization != nullptr) {
    ::SecureZeroMemory(serialization.rgbSerialization, serialization.cbSerialization);
    ::CoTaskMemFree(serialization.rgbSerialization);
  }
  return signIn;
}

void CLogonReplay::Report(CSignIn& signIn, NTSTATUS status, NTSTATUS subStatus) {
  if (signIn.tile >= m_tiles.size()) return;
  signIn.reported = true;
  signIn.status = status;
  signIn.subStatus = subStatus;
  LPWSTR text = nullptr;
  signIn.reportResult = m_tiles[signIn.tile]->ReportResult(status, subStatus, &text, &signIn.resultIcon);
  signIn.resultText = TakeText(text);
}

bool CLogonReplay::PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  for (;;) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    // The logon UI asks again once the provider has said its tiles changed, not inside the call.
    while (m_events && m_events->calls.size() > m_changesSeen) Count();
    if (done()) return true;
    if (::GetTickCount64() >= end) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

void CLogonReplay::PumpFor(DWORD ms) {
  const ULONGLONG end = ::GetTickCount64() + ms;
  PumpUntil([end] { return ::GetTickCount64() >= end; }, ms + 1000);
}

void CLogonReplay::ReleaseTiles() {
  for (auto& tile : m_tiles) tile->UnAdvise();
  m_tiles.clear();
  m_tileEvents.clear();
}

void CLogonReplay::End() {
  ReleaseTiles();
  ReleaseProvider();
}

void CLogonReplay::ReleaseProvider() {
  if (m_provider) m_provider->UnAdvise();
  m_provider.Reset();
}

ICredentialProviderCredential* CLogonReplay::Tile(DWORD index) const {
  return index < m_tiles.size() ? m_tiles[index].Get() : nullptr;
}

const CScreen& CLogonReplay::LastScreen() const {
  static const CScreen kNone;
  return m_screens.empty() ? kNone : m_screens.back();
}

const std::vector<CCredentialsChangedCall>& CLogonReplay::CredentialsChangedCalls() const {
  static const std::vector<CCredentialsChangedCall> kNone;
  return m_events ? m_events->calls : kNone;
}

}  // namespace LogonReplay
