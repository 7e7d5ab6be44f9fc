// The sign-in's paths timed under Wine, over the DLL's test build, the agent's test build and
// the demo's fakes, each the median of repeated runs in this one run:
//   - key plugged in (the fake tree changed and the device change raised as Windows raises it)
//     to CredentialsChanged on the logon UI's thread, on the Windows 8 path and on the Windows 7
//     path, with the part before the USB walk begins and one walk of the same tree alone;
//   - CredentialsChanged to a finished GetSerialization of a stored password (the count, the
//     tile, its fields, SetSelected, GetSerialization);
//   - one Filter call, which reads the machine record and setting.dat each time;
//   - DllGetClassObject to the first answered GetCredentialCount, in a freshly loaded DLL;
//   - one show request of the provider's agent link to the agent's dialog on screen, and one
//     typed answer (Enter pressed) back at the link's listener.
// Exit status 1 when a run did not see what it timed; a missed target is reported, not failed.
#include <windows.h>
#include <wtsapi32.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "credentialprovider/agentlink/cp_ui_manager_impl.h"
#include "credentialprovider/core/tests/core_test_support.h"
#include "credentialprovider/interfaces/class_ids.h"
#include "demo/benchmarks/figures.h"
#include "demo/scenario/sign_in_pc.h"
#include "foundation/usb/enumerator.h"
#include "testing/agentprogram/agent_process.h"
#include "testing/display/display_test_support.h"
#include "testing/logonreplay/logon_replay.h"

namespace {

using DemoBench::CFigure;
using Demo::NowMs;

constexpr int kKeyRuns = 21;
constexpr int kFilterRuns = 101;
constexpr int kStartRuns = 11;
constexpr int kAgentRuns = 21;
constexpr int kScanRuns = 101;

// The walks' requests, passed on to the demo's switchable tree; the time of the first request
// after Arm (the walk has begun) and of the latest one.
class CTimedDeviceIo final : public USB::IDeviceIo {
 public:
  explicit CTimedDeviceIo(USB::IDeviceIo& io) : m_io(io) {}

  void Arm() {
    m_firstMs = -1;
    m_armed = true;
  }
  double FirstMs() const { return m_firstMs; }
  double LastMs() const { return m_lastMs; }

  Handle Open(const std::string& p) override { return Seen(), m_io.Open(p); }
  void Close(Handle h) override { m_io.Close(h); }
  bool IoControl(Handle h, std::uint32_t c, void* b, std::uint32_t i, std::uint32_t o, std::uint32_t* r) override {
    const bool answered = m_io.IoControl(h, c, b, i, o, r);
    Seen();
    return answered;
  }
  std::vector<std::string> HostControllerInterfacePaths() override { return Seen(), m_io.HostControllerInterfacePaths(); }
  std::vector<USB::DevNode> PresentDeviceNodes() override { return Seen(), m_io.PresentDeviceNodes(); }
  bool LocateRoot(USB::DevNode* r) override { return m_io.LocateRoot(r); }
  bool GetChild(USB::DevNode n, USB::DevNode* c) override { return m_io.GetChild(n, c); }
  bool GetSibling(USB::DevNode n, USB::DevNode* s) override { return m_io.GetSibling(n, s); }
  bool GetParent(USB::DevNode n, USB::DevNode* p) override { return m_io.GetParent(n, p); }
  bool GetRegistryProperty(USB::DevNode n, std::uint32_t p, char* b, std::uint32_t s) override {
    return m_io.GetRegistryProperty(n, p, b, s);
  }
  bool GetDeviceId(USB::DevNode n, char* b, std::uint32_t s) override { return m_io.GetDeviceId(n, b, s); }

 private:
  void Seen() {
    const double now = NowMs();
    if (m_armed.exchange(false)) m_firstMs = now;
    m_lastMs = now;
  }

  USB::IDeviceIo& m_io;
  std::atomic<bool> m_armed{false};
  std::atomic<double> m_firstMs{-1};
  std::atomic<double> m_lastMs{-1};
};

// Dispatches this thread's messages until the provider has said its tiles changed more often
// than `before`; the time of the message in which it said so, or -1 after the time-out.
double PumpUntilChanged(const LogonReplay::CLogonReplay& replay, std::size_t before, double timeoutMs = 5000) {
  const double end = NowMs() + timeoutMs;
  while (NowMs() < end) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
      if (replay.CredentialsChangedCalls().size() > before) return NowMs();
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
  return -1;
}

// The demo's PC with taro's key entry holding a stored password, and the walks timed.
class CBenchPc {
 public:
  CBenchPc() : timed(pc.usb) {}
  bool Prepare() { return pc.PrepareData({Demo::CSignInPc::KeyEntry(Demo::kTaro, u"Stored-Pass-7")}); }
  CredentialProvider::CPlatform Fakes() {
    CredentialProvider::CPlatform fakes = pc.Fakes();
    fakes.usbDevices = &timed;
    return fakes;
  }
  // The key pulled and the walk done and told.
  void PullAndSettle(LogonReplay::CLogonReplay& replay) {
    const int walks = pc.Walks();
    pc.PlugKey(false);
    replay.PumpUntil([&] { return pc.Walks() > walks; }, 5000);
    replay.PumpFor(150);
  }

  Demo::CSignInPc pc;
  CTimedDeviceIo timed;
};

// Key plugged in to CredentialsChanged on one Windows path; on the Windows 8 path also
// CredentialsChanged to the finished serialization of the stored password.
void TimeKeyToChange(bool windows8, CFigure& keyToChange, CFigure& beforeWalk, CFigure* changeToSerialization) {
  CBenchPc bench;
  if (!bench.Prepare()) {
    keyToChange.Fail("the data folder could not be prepared");
    return;
  }
  bench.pc.version.windows8OrLater = windows8;
  LogonReplay::CLogonReplay replay;
  replay.signInByItself = false;
  if (replay.SetUpPlatform(bench.Fakes()) != S_OK || replay.Begin(CPUS_LOGON) != S_OK) {
    keyToChange.Fail("the sign-in screen did not begin");
    return;
  }
  for (int run = 0; run < kKeyRuns; ++run) {
    const std::size_t before = replay.CredentialsChangedCalls().size();
    bench.timed.Arm();
    const double plugged = NowMs();
    bench.pc.PlugKey(true);
    const double changed = PumpUntilChanged(replay, before);
    if (changed < 0) {
      keyToChange.Fail("no CredentialsChanged after the key went in");
      bench.PullAndSettle(replay);
      continue;
    }
    keyToChange.Add(changed - plugged);
    if (bench.timed.FirstMs() >= plugged) beforeWalk.Add(bench.timed.FirstMs() - plugged);
    if (changeToSerialization != nullptr) {
      const LogonReplay::CScreen& screen = replay.Count();
      BOOL autoLogon = FALSE;
      const bool selected =
          screen.autoLogon && screen.defaultIndex == 0 && replay.Select(0, autoLogon) == S_OK && autoLogon;
      const LogonReplay::CSignIn signIn = replay.Serialize(0);
      const double serialized = NowMs();
      if (selected && signIn.serialized) {
        changeToSerialization->Add(serialized - changed);
      } else {
        changeToSerialization->Fail("the default tile did not serialize its stored password");
      }
    }
    bench.PullAndSettle(replay);
  }
  replay.End();
  replay.PumpFor(20);
}

// One walk of the tree with the key plugged in, on this thread.
void TimeScan(CFigure& scan) {
  std::unique_ptr<UsbFake::CFakeDeviceIo> tree = CoreTest::Plugged({Demo::CSignInPc::Key().GetProductId()});
  std::vector<USB::CEnumeratorData> devices;
  for (int run = 0; run < kScanRuns; ++run) {
    const double start = NowMs();
    Quorvel::USB::CEnumerator enumerator(&devices, *tree);
    enumerator.Enumerate();
    scan.Add(NowMs() - start);
  }
  if (devices.size() != 1) scan.Fail("the walk did not find the key");
}

void TimeFilter(CFigure& filterCall) {
  CBenchPc bench;
  LogonReplay::CLogonReplay replay;
  Framework::CComPtr<IClassFactory> factory;
  Framework::CComPtr<ICredentialProviderFilter> filter;
  if (!bench.Prepare() || replay.SetUpPlatform(bench.Fakes()) != S_OK ||
      FAILED(replay.Dll().GetClassObject(CredentialProvider::kFilterClassId, IID_IClassFactory,
                                         reinterpret_cast<void**>(factory.Receive()))) ||
      FAILED(factory->CreateInstance(nullptr, IID_ICredentialProviderFilter,
                                     reinterpret_cast<void**>(filter.Receive())))) {
    filterCall.Fail("no filter");
    return;
  }
  GUID providers[] = {CredentialProvider::kProviderClassId,
                      {0x60b78e88, 0xead8, 0x445c, {0x9c, 0xfd, 0x0b, 0x87, 0xf7, 0x4e, 0xa6, 0xcd}}};
  for (int run = 0; run < kFilterRuns; ++run) {
    BOOL allow[2] = {TRUE, TRUE};
    const double start = NowMs();
    const HRESULT result = filter->Filter(CPUS_LOGON, 0, providers, allow, 2);
    const double end = NowMs();
    if (result == S_OK && allow[0] && !allow[1]) {
      filterCall.Add(end - start);
    } else {
      filterCall.Fail("the filter did not hide the other provider");
    }
  }
}

// DllGetClassObject to the first answered GetCredentialCount, each run in a DLL loaded afresh,
// so that every run makes the provider's core anew as the first logon screen does.
void TimeProviderStart(CFigure& start) {
  CBenchPc bench;
  if (!bench.Prepare()) {
    start.Fail("the data folder could not be prepared");
    return;
  }
  for (int run = 0; run < kStartRuns; ++run) {
    auto replay = std::make_unique<LogonReplay::CLogonReplay>();
    if (replay->SetUpPlatform(bench.Fakes()) != S_OK) {
      start.Fail("the DLL did not take the fakes");
      continue;
    }
    Framework::CComPtr<IClassFactory> factory;
    Framework::CComPtr<ICredentialProvider> provider;
    auto* events = new Framework::CComObject<LogonReplay::CProviderEventsSink>();
    Framework::CComPtr<ICredentialProviderEvents> sink;
    sink.Attach(events);
    DWORD fields = 0, count = 0, defaultIndex = 0;
    BOOL autoLogon = FALSE;
    const double begun = NowMs();
    HRESULT hr = replay->Dll().GetClassObject(CredentialProvider::kProviderClassId, IID_IClassFactory,
                                              reinterpret_cast<void**>(factory.Receive()));
    if (SUCCEEDED(hr)) hr = factory->CreateInstance(nullptr, IID_ICredentialProvider, reinterpret_cast<void**>(provider.Receive()));
    if (SUCCEEDED(hr)) hr = provider->SetUsageScenario(CPUS_LOGON, 0);
    if (SUCCEEDED(hr)) hr = provider->Advise(sink.Get(), 1);
    if (SUCCEEDED(hr)) hr = provider->GetFieldDescriptorCount(&fields);
    for (DWORD i = 0; SUCCEEDED(hr) && i < fields; ++i) {
      CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR* descriptor = nullptr;
      hr = provider->GetFieldDescriptorAt(i, &descriptor);
      if (descriptor != nullptr) {
        ::CoTaskMemFree(descriptor->pszLabel);
        ::CoTaskMemFree(descriptor);
      }
    }
    if (SUCCEEDED(hr)) hr = provider->GetCredentialCount(&count, &defaultIndex, &autoLogon);
    const double answered = NowMs();
    if (SUCCEEDED(hr) && count == 1) {
      start.Add(answered - begun);
    } else {
      start.Fail("the provider did not answer its first count");
    }
    if (provider) provider->UnAdvise();
    provider.Reset();
    factory.Reset();
    replay->PumpFor(20);
    replay.reset();
    // Each run must make the core anew: the DLL is gone once its last object is.
    if (::GetModuleHandleW(TarnixTest::TestBuildPath().c_str()) != nullptr) start.Fail("the DLL stayed loaded");
  }
}

// The agent's answers at the link's listener, with the time each arrived.
class CAnswerClock final : public Quorvel::CredentialProviderUICommand::ICPServerEventListener {
 public:
  void OnInputPassword(const Quorvel::CredentialProviderUICommand::CInputPasswordValue&) override {
    m_answeredMs = NowMs();
    ++m_answers;
  }
  void OnInputPasswordCanceled() override {}
  int Answers() const { return m_answers; }
  double AnsweredMs() const { return m_answeredMs; }

 private:
  std::atomic<int> m_answers{0};
  std::atomic<double> m_answeredMs{-1};
};

std::string AgentBesideProgram() {
  char own[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, own, MAX_PATH);
  const std::string program = own;
  return program.substr(0, program.rfind('\\') + 1) + "TarnixUI.exe";
}

void TimeAgentRoundTrip(CFigure& show, CFigure& exchange, CFigure& made, CFigure& built, CFigure& answer,
                        CFigure& roundTrip) {
  Testing::CAgentProcess agent(AgentBesideProgram());
  if (!agent.WaitForPipe() || !agent.Post(WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 1)) {
    show.Fail("the agent did not start beside this program");
    return;
  }
  Quorvel::CredentialProviderUICommand::CInputPasswordParam request;
  request.SetMode(3);
  request.AddUser({"S-1-5-21-1-1001", "\x8E\x52\x93\x63\x20\x91\xBE\x98\x59", 0});  // 山田 太郎
  for (int run = 0; run < kAgentRuns; ++run) {
    CAnswerClock listener;
    CredentialProvider::CCPUIManagerImpl link;
    if (link.Start(&listener) != 1) {
      show.Fail("the link attached no agent");
      continue;
    }
    const double asked = NowMs();
    const int taken = link.SendInputPasswordParam(request);
    const double answered = NowMs();
    HWND dialog = nullptr;
    double exists = -1;
    bool visible = false;
    while (taken == 1 && !visible && NowMs() - asked < 10000) {
      dialog = agent.DialogWindow();
      if (dialog != nullptr && exists < 0) exists = NowMs();
      visible = dialog != nullptr && ::IsWindowVisible(dialog);
    }
    const double shown = NowMs();
    if (!visible) {
      show.Fail("the agent's dialog did not come up");
      link.Stop();
      continue;
    }
    show.Add(shown - asked);
    exchange.Add(answered - asked);
    made.Add(exists - answered);
    built.Add(shown - exists);
    ::SetForegroundWindow(dialog);
    DisplayTest::WaitForForeground(dialog);
    DisplayTest::TypeText(L"x");
    const HWND edit = ::GetDlgItem(dialog, Testing::CAgentProcess::kPasswordEdit);
    for (double end = NowMs() + 5000; DisplayTest::ControlText(edit).empty() && NowMs() < end;) ::Sleep(5);
    const double entered = NowMs();
    DisplayTest::PressKey(VK_RETURN);
    while (listener.Answers() == 0 && NowMs() - entered < 10000) ::Sleep(0);
    if (listener.Answers() == 1) {
      answer.Add(listener.AnsweredMs() - entered);
      roundTrip.Add(shown - asked + listener.AnsweredMs() - entered);
    } else {
      answer.Fail("no answer at the provider");
    }
    DisplayTest::WaitUntilGone(dialog);
    link.Stop();
  }
}

INT_PTR CALLBACK BareDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The agent's dialog layout (129, read from the agent's program) made and shown in this process
// by the system alone, without the agent's code: what building such a dialog costs here.
void TimeBareDialog(const std::string& agentProgram, CFigure& bare) {
  const HMODULE agent = ::LoadLibraryExA(agentProgram.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  const HRSRC found = agent != nullptr ? ::FindResourceW(agent, MAKEINTRESOURCEW(129), MAKEINTRESOURCEW(5)) : nullptr;
  const HGLOBAL loaded = found != nullptr ? ::LoadResource(agent, found) : nullptr;
  const auto* layout = loaded != nullptr ? static_cast<const DLGTEMPLATE*>(::LockResource(loaded)) : nullptr;
  if (layout == nullptr) {
    bare.Fail("the agent's layout could not be read");
    if (agent != nullptr) ::FreeLibrary(agent);
    return;
  }
  for (int run = 0; run < kAgentRuns; ++run) {
    const double start = NowMs();
    const HWND dialog = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), layout, ::GetDesktopWindow(),
                                                     &BareDialogProc, 0);
    if (dialog == nullptr) {
      bare.Fail("the layout made no dialog");
      continue;
    }
    ::ShowWindow(dialog, SW_SHOW);
    ::UpdateWindow(dialog);
    bare.Add(NowMs() - start);
    ::DestroyWindow(dialog);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  }
  ::FreeLibrary(agent);
}

}  // namespace

int main() {
  if (::GetACP() != 932) {
    std::printf("the ANSI code page is %u, not 932: run it under tools/wine-run\n", ::GetACP());
    return 2;
  }
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  CFigure scan("one USB walk of the demo's tree (fake device I/O)", 0);
  TimeScan(scan);
  const double oneScan = scan.Median();
  CFigure win8("key plugged in -> CredentialsChanged, Windows 8 path", oneScan + 10);
  CFigure win8BeforeWalk("  of which: device change -> the walk begins", 0);
  CFigure serialization("CredentialsChanged -> stored-password GetSerialization done", 20);
  TimeKeyToChange(true, win8, win8BeforeWalk, &serialization);
  CFigure win7("key plugged in -> CredentialsChanged, Windows 7 path", oneScan + 10 + 100);
  CFigure win7BeforeWalk("  of which: device change -> the walk begins", 0);
  TimeKeyToChange(false, win7, win7BeforeWalk, nullptr);
  CFigure filter("one Filter call (machine record and setting.dat read)", 5);
  TimeFilter(filter);
  CFigure start("DllGetClassObject -> first GetCredentialCount answered", 50);
  TimeProviderStart(start);
  CFigure show("show request -> the agent's dialog on screen", 0);
  CFigure exchange("  of which: the request sent and answered over the pipe", 0);
  CFigure made("  of which: answered -> the dialog's window exists", 0);
  CFigure built("  of which: the window exists -> it is shown", 0);
  CFigure answer("Enter in the agent's dialog -> the answer at the provider", 0);
  CFigure roundTrip("the agent's round trip without the typing", 10);
  TimeAgentRoundTrip(show, exchange, made, built, answer, roundTrip);
  CFigure bare("  for comparison: its layout shown by the system alone", 0);
  TimeBareDialog(AgentBesideProgram(), bare);

  bool complete = true;
  for (const CFigure* figure : {&scan, &win8, &win8BeforeWalk, &serialization, &win7, &win7BeforeWalk, &filter,
                                &start, &show, &exchange, &made, &built, &bare, &answer, &roundTrip}) {
    figure->Print();
    complete = complete && !figure->Empty() && !figure->Failed();
  }
  ::CoUninitialize();
  return complete ? 0 : 1;
}
