#include "demo/scenario/sign_in_chain.h"

#include <wtsapi32.h>

#include <cstdio>

#include "credentialprovider/core/tests/core_test_support.h"
#include "credentialprovider/interfaces/class_ids.h"
#include "credentialprovider/passworddialog/password_dialog_ids.h"
#include "credentialprovider/provider/tests/expected_tile_texts.h"
#include "demo/scenario/clock.h"
#include "demo/scenario/last_sign_in_reader.h"
#include "demo/scenario/text.h"
#include "productdata/datafolder/path_mgr.h"
#include "testing/display/display_test_support.h"

namespace Demo {

namespace {

using ProviderTest::ExpectedText;

constexpr ULONG kFakeNegotiatePackage = 0x2A;
constexpr std::uint32_t kInteractiveLogon = 2;
constexpr std::uint32_t kUnlockLogon = 7;
constexpr WCHAR kMask = 0x25CF;  // ●
constexpr int kDialogTimeoutMs = 10000;

// Windows' own providers, which a sign-in screen lists beside ours: the filter hides them all.
struct COtherProvider {
  const char* name;
  GUID id;
};
const COtherProvider kOtherProviders[] = {
    {"password", {0x60b78e88, 0xead8, 0x445c, {0x9c, 0xfd, 0x0b, 0x87, 0xf7, 0x4e, 0xa6, 0xcd}}},
    {"PIN", {0xcb82ea12, 0x9f71, 0x446d, {0x89, 0xe1, 0x8d, 0x09, 0x24, 0xe1, 0x25, 0x6e}}},
    {"picture password", {0x2135f72a, 0x90b5, 0x4ed3, {0xa7, 0xf1, 0x8b, 0xb7, 0x05, 0xac, 0x27, 0x6a}}},
    {"smart card", {0x8fd7e19c, 0x3bf7, 0x489b, {0xa7, 0x2c, 0x84, 0x6a, 0xb3, 0x67, 0x8c, 0x96}}},
    {"fingerprint", {0xbec09223, 0xb018, 0x416d, {0xa0, 0xac, 0x52, 0x39, 0x71, 0xb6, 0x39, 0xf5}}},
};

// The password dialog's prompt for a first sign-in with a key.
const std::wstring kFirstSignInPrompt =
    L"\u521d\u56de\u30b5\u30a4\u30f3\u30a4\u30f3\u3067\u3059\u3002USB\u6a5f\u5668\u3092\u88c5\u7740\u3057\u3001"
    L"\u30d1\u30b9\u30ef\u30fc\u30c9\u3092\u5165\u529b\u3057\u3066\u304f\u3060\u3055\u3044\u3002";

std::u16string U16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

std::u16string Protected(const std::u16string& password) {
  return U16(Testing::CFakeLogonApi::ProtectedForm(std::wstring(password.begin(), password.end())));
}

std::string Flag(BOOL value) { return value ? "TRUE" : "FALSE"; }

std::string Quoted(const std::u16string& text) { return "\xE3\x80\x8C" + Utf8(text) + "\xE3\x80\x8D"; }  // 「」

// Vendor id, product id and serial, as a person reads them off the key's properties.
std::string KeyText(const CUsbInfoData& key) {
  char ids[16];
  std::snprintf(ids, sizeof ids, "%04X:%04X", key.GetVendorId(), key.GetProductId());
  return std::string(ids) + " \"" + key.GetSerial() + "\"";
}

std::string AccountText(const CAccount& account) {
  return std::string(account.user) + " (" + Utf8(std::wstring(account.fullName)) + ")";
}

// The texts a tile shows when selected (as the only tile or the default), in field order.
std::vector<std::u16string> ShownTexts(const LogonReplay::CTileView& tile,
                                       const std::vector<LogonReplay::CFieldDescriptor>& fields) {
  std::vector<std::u16string> texts;
  for (std::size_t i = 0; i < fields.size() && i < tile.states.size(); ++i) {
    const bool shown = tile.states[i] == CPFS_DISPLAY_IN_BOTH || tile.states[i] == CPFS_DISPLAY_IN_SELECTED_TILE;
    if (shown && fields[i].type != CPFT_TILE_IMAGE && !tile.strings[i].empty()) texts.push_back(tile.strings[i]);
  }
  return texts;
}

// The tiles of a screen: each with its title, or with every text it shows.
std::string TilesText(const LogonReplay::CScreen& screen, const std::vector<LogonReplay::CFieldDescriptor>& fields,
                      bool everyText = false) {
  std::string text = std::to_string(screen.count) + (screen.count == 1 ? " tile" : " tiles");
  for (const LogonReplay::CTileView& tile : screen.tiles) {
    const std::vector<std::u16string> shown = ShownTexts(tile, fields);
    text += " ";
    for (std::size_t i = 0; i < shown.size() && (everyText || i == 0); ++i) text += Quoted(shown[i]);
  }
  if (screen.defaultIndex == CREDENTIAL_PROVIDER_NO_DEFAULT) {
    text += ", no default";
  } else {
    text += ", default " + std::to_string(screen.defaultIndex);
  }
  text += screen.autoLogon ? " with auto-logon" : ", no auto-logon";
  return text;
}

std::string MessageTypeText(std::uint32_t type) {
  if (type == kInteractiveLogon) return "2 (interactive logon)";
  if (type == kUnlockLogon) return "7 (workstation unlock)";
  return std::to_string(type);
}

std::wstring Folder(const std::wstring& path) { return path.substr(0, path.rfind(L'\\') + 1); }

}  // namespace

const std::wstring& CSignInChain::TypedPassword() {
  static const std::wstring password = L"Demo-Pass-2026";
  return password;
}

const std::u16string& CSignInChain::StoredPassword() {
  static const std::u16string password = u"Stored-Pass-7";
  return password;
}

CSignInChain::CSignInChain(std::string pictureFolder)
    : m_pictureFolder(std::move(pictureFolder)), m_tiles(m_pictureFolder) {
  if (!m_pictureFolder.empty()) ::CreateDirectoryA(m_pictureFolder.c_str(), nullptr);
  // The logon UI's own calls are played step by step, so each step shows what it saw.
  m_replay.signInByItself = false;
  m_replay.observer = &m_tiles;
}

CSignInChain::~CSignInChain() {
  m_replay.End();
  m_replay.PumpFor(20);
  m_agent.reset();
}

std::vector<std::string> CSignInChain::Pictures() const {
  std::vector<std::string> all = m_pictures;
  all.insert(all.end(), m_tiles.Saved().begin(), m_tiles.Saved().end());
  return all;
}

CStepReport CSignInChain::NewReport(int number, std::string title) const {
  CStepReport report;
  report.number = number;
  report.title = std::move(title);
  return report;
}

double CSignInChain::SinceKey() const { return m_keyFirstPluggedMs < 0 ? -1 : NowMs() - m_keyFirstPluggedMs; }

CStepReport CSignInChain::Step(int number) {
  char label[8];
  std::snprintf(label, sizeof label, "%02d", number);
  m_tiles.SetLabel(label);
  CStepReport report;
  switch (number) {
    case 1:
      report = PrepareData(1, {CSignInPc::KeyEntry(kTaro)}, "first sign-in: kind 1, no stored password");
      break;
    case 2:
      report = FilterOthers();
      break;
    case 3:
      report = FirstScreen();
      break;
    case 4:
      report = StartAgent(4);
      break;
    case 5:
      report = PlugKeyForFirstSignIn();
      break;
    case 6:
      report = TypeIntoAgentsDialog();
      break;
    case 7:
      report = Serialize(7, kInteractiveLogon, U16(TypedPassword()));
      break;
    case 8:
      report = ReportSuccess(8, U16(TypedPassword()));
      break;
    case 9:
      report = PlugAgainOnNewScreen();
      break;
    case 10:
      report = PullBeforeSerialization();
      break;
    default:
      report = NewReport(number, "no such step");
      report.Check(false, "a step between 1 and " + std::to_string(kSteps));
      break;
  }
  report.sinceKeyMs = SinceKey();
  return report;
}

std::vector<CStepReport> CSignInChain::Unlock() {
  std::vector<CStepReport> reports;
  const auto play = [&](int number, auto step) {
    char label[16];
    std::snprintf(label, sizeof label, "unlock-%02d", number);
    m_tiles.SetLabel(label);
    if (!reports.empty() && !reports.back().Passed()) return;
    reports.push_back(step());
    reports.back().sinceKeyMs = SinceKey();
  };
  play(1, [&] {
    return PrepareData(1, {CSignInPc::KeyEntry(kTaro, StoredPassword().c_str())},
                       "a stored password of " + std::to_string(StoredPassword().size()) + " characters");
  });
  play(2, [&] { return StartAgent(2); });
  play(3, [&] { return UnlockScreen(); });
  play(4, [&] { return PlugKeyAtUnlock(); });
  play(5, [&] { return Serialize(5, kUnlockLogon, StoredPassword()); });
  play(6, [&] { return ReportSuccess(6, StoredPassword()); });
  return reports;
}

// 1 (and the unlock's 1): the data folder, the machine record and setting.dat; the fakes.
CStepReport CSignInChain::PrepareData(int number, const std::vector<Quorvel::Setting::V2::CKeyData>& entries,
                                      const std::string& what) {
  CStepReport report = NewReport(number, "data");
  report.Check(m_replay.Loaded(), "the DLL's test build is loaded");
  report.Check(m_replay.SetUpPlatform(m_pc.Fakes()) == S_OK, "the DLL's test build takes the fakes");
  report.Check(m_pc.PrepareData(entries), "the machine record is planted and setting.dat written");
  Quorvel::Setting::V3::CData settings;
  report.Check(CoreTest::LoadSettings(settings), "setting.dat opens under the machine record");
  report.Check(settings.signIn.keySignIn == 1, "key sign-in is on", std::to_string(settings.signIn.keySignIn));
  report.Check(settings.signIn.allowOther == 0, "other ways of signing in are forbidden",
               std::to_string(settings.signIn.allowOther));
  Quorvel::Setting::V2::CKeyData entry;
  report.Check(settings.keyList.GetCount() == 1 && settings.keyList.GetAt(0, entry), "one registered key",
               std::to_string(settings.keyList.GetCount()));
  report.Check(entry.signIn.sid == kTaro.sid && entry.signIn.signInMode == kKeySignsIn,
               "the key signs taro in with kind 1", entry.signIn.sid);
  using Quorvel::Setting::V2::HasStoredPassword;
  report.Check(HasStoredPassword(entry.signIn.password) == HasStoredPassword(entries.front().signIn.password),
               "a stored password only where one is planned");
  report.Check(m_pc.accounts.accounts.size() == 2, "two local accounts");
  report.summary = "fresh data folder, machine record and its sealing key planted; setting.dat: key sign-in on, "
                   "other ways forbidden, key " +
                   KeyText(CSignInPc::Key()) + " for taro (" + what + "); accounts " + AccountText(kTaro) + ", " +
                   AccountText(kHanako);
  return report;
}

// 2: the filter keeps our tile and hides every other way of signing in.
CStepReport CSignInChain::FilterOthers() {
  CStepReport report = NewReport(2, "filter");
  std::vector<GUID> providers = {CredentialProvider::kProviderClassId};
  for (const COtherProvider& other : kOtherProviders) providers.push_back(other.id);
  std::vector<BOOL> allow;
  const HRESULT result = m_replay.Filter(CPUS_LOGON, providers, allow);
  report.Check(result == S_OK, "Filter answers S_OK", Hex(static_cast<unsigned long>(result), 8));
  report.Check(allow.size() == providers.size(), "one flag per provider");
  std::string flags;
  for (std::size_t i = 0; i < allow.size() && i < providers.size(); ++i) {
    const bool ours = i == 0;
    const std::string name = ours ? "Tarnix" : kOtherProviders[i - 1].name;
    report.Check(allow[i] == (ours ? TRUE : FALSE), name + (ours ? " stays allowed" : " is hidden"), Flag(allow[i]));
    flags += (i == 0 ? "" : ", ") + name + " TRUE\xE2\x86\x92" + Flag(allow[i]);  // →
  }
  report.summary = "the filter (sign-in screen) read setting.dat: " + flags;
  return report;
}

// 3: the logon UI's first calls and the one plain tile.
CStepReport CSignInChain::FirstScreen() {
  CStepReport report = NewReport(3, "screen");
  const HRESULT result = m_replay.Begin(CPUS_LOGON);
  report.Check(result == S_OK, "the provider's first calls answer S_OK", Hex(static_cast<unsigned long>(result), 8));
  report.Check(m_replay.Descriptors().size() == 5, "five fields", std::to_string(m_replay.Descriptors().size()));
  const LogonReplay::CScreen& screen = m_replay.LastScreen();
  report.Check(screen.count == 1, "one tile", std::to_string(screen.count));
  report.Check(screen.defaultIndex == CREDENTIAL_PROVIDER_NO_DEFAULT, "no default");
  report.Check(!screen.autoLogon, "no auto-logon");
  if (screen.tiles.size() == 1) {
    const std::vector<std::u16string> shown = ShownTexts(screen.tiles[0], m_replay.Descriptors());
    report.Check(shown == std::vector<std::u16string>{ExpectedText(5018), ExpectedText(5011)},
                 "the tile shows the product's name and how to sign in");
    report.Check(screen.tiles[0].bitmapResult == S_OK, "the tile has its picture");
  }
  report.summary = "logon UI: SetUsageScenario(logon), Advise, " + std::to_string(m_replay.Descriptors().size()) +
                   " fields, GetCredentialCount: " + TilesText(screen, m_replay.Descriptors(), true);
  return report;
}

// 4 (and the unlock's 2): the agent, started as the service starts it, and the session locked.
CStepReport CSignInChain::StartAgent(int number) {
  CStepReport report = NewReport(number, "agent");
  const std::wstring program = TarnixTest::WindowsPath(AGENT_BESIDE_DLL);
  char system[MAX_PATH] = {};
  ::GetSystemDirectoryA(system, MAX_PATH);
  // The service's own current folder is the system folder, and it names the program by its path.
  m_agent = std::make_unique<Testing::CAgentProcess>(Cp932(program), system);
  report.Check(m_agent->Running(), "the agent runs");
  report.Check(Folder(program) == Folder(TarnixTest::TestBuildPath()), "it is beside the DLL's test build");
  report.Check(m_agent->WaitForPipe(), "its pipe answers");
  report.Check(m_agent->HiddenWindow() != nullptr, "its hidden window is there");
  // What Windows tells every window registered for the session's changes when it locks.
  report.Check(m_agent->Post(WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 1), "it is told the session is locked");
  report.summary = "TarnixUI.exe (the agent's test build) started from the DLL's folder as the service starts it "
                   "(its quoted path as the command line, folder " +
                   std::string(system) + "): process " + std::to_string(m_agent->Id()) +
                   ", pipe up; WTS_SESSION_LOCK sent to its hidden window";
  return report;
}

// 5: the key of a first sign-in opens the provider's dialog and the agent's.
CStepReport CSignInChain::PlugKeyForFirstSignIn() {
  CStepReport report = NewReport(5, "key in");
  m_keyFirstPluggedMs = NowMs();
  m_pc.PlugKey(true);
  HWND local = nullptr;
  double localMs = -1;
  double agentMs = -1;
  const bool both = m_replay.PumpUntil(
      [&] {
        if (local == nullptr && (local = LocalDialog()) != nullptr) localMs = SinceKey();
        if (m_agentDialog == nullptr && (m_agentDialog = AgentDialog()) != nullptr) agentMs = SinceKey();
        return local != nullptr && m_agentDialog != nullptr && Changes() >= 1;
      },
      kDialogTimeoutMs);
  report.Check(both, "both dialogs appear and the provider says its tiles changed",
               std::string(local ? "" : "no dialog on the logon desktop ") + (m_agentDialog ? "" : "no agent's dialog ") +
                   std::to_string(Changes()) + " CredentialsChanged");
  if (local != nullptr) {
    report.Check(DisplayTest::ItemText(local, IDC_PASSWORD_USER) == kTaro.fullName, "the dialog asks for taro",
                 Utf8(DisplayTest::ItemText(local, IDC_PASSWORD_USER)));
    report.Check(DisplayTest::ItemText(local, IDC_PASSWORD_PROMPT) == kFirstSignInPrompt,
                 "the dialog is the first sign-in's");
    SavePicture(local, "05-provider-dialog-logon-desktop");
  }
  if (m_agentDialog != nullptr) {
    report.Check(DisplayTest::ItemText(m_agentDialog, IDC_PASSWORD_USER) == kTaro.fullName,
                 "the agent's dialog asks for taro");
    report.Check(DisplayTest::ItemText(m_agentDialog, IDC_PASSWORD_PROMPT) == kFirstSignInPrompt,
                 "the agent's dialog is the first sign-in's");
    SavePicture(m_agentDialog, "05-agent-dialog-user-desktop");
  }
  m_replay.PumpFor(200);
  report.Check(Changes() == 1, "one CredentialsChanged", std::to_string(Changes()));
  const LogonReplay::CScreen& screen = m_replay.LastScreen();
  report.Check(screen.count == 1 && !screen.autoLogon, "still one tile, without auto-logon");
  if (!screen.tiles.empty()) {
    report.Check(screen.tiles[0].strings[2] == ExpectedText(5018), "the tile is still the plain one",
                 Utf8(screen.tiles[0].strings[2]));
  }
  report.summary = "key " + KeyText(CSignInPc::Key()) + " in: the first sign-in's dialog for " + AccountText(kTaro) +
                   " on the logon desktop after " + Milliseconds(localMs) + ", the agent's on the user's desktop after " +
                   Milliseconds(agentMs) + "; still " + TilesText(screen, m_replay.Descriptors());
  return report;
}

// 6: the person types into the agent's dialog; its answer reaches the provider.
CStepReport CSignInChain::TypeIntoAgentsDialog() {
  CStepReport report = NewReport(6, "typed");
  const std::wstring& password = TypedPassword();
  if (!report.Check(m_agentDialog != nullptr && ::IsWindowVisible(m_agentDialog), "the agent's dialog is open")) {
    return report;
  }
  // The dialog on the logon desktop came up after the agent's: the person turns to theirs.
  ::SetForegroundWindow(m_agentDialog);
  report.Check(DisplayTest::WaitForForeground(m_agentDialog), "the agent's dialog has the keyboard");
  report.Check(DisplayTest::TypeText(password), "the password is typed");
  const HWND edit = ::GetDlgItem(m_agentDialog, IDC_PASSWORD_EDIT);
  std::wstring shown;
  m_replay.PumpUntil([&] { return (shown = DisplayTest::ControlText(edit)).size() >= password.size(); }, 5000);
  report.Check(shown == std::wstring(password.size(), kMask), "the edit shows masks only",
               std::to_string(shown.size()) + " characters shown");
  SavePicture(m_agentDialog, "06-agent-dialog-typed");
  const std::size_t before = Changes();
  const double enter = NowMs();
  report.Check(DisplayTest::PressKey(VK_RETURN), "Enter is pressed");
  double changedMs = -1;
  const bool closed = m_replay.PumpUntil(
      [&] {
        if (changedMs < 0 && Changes() > before) changedMs = NowMs() - enter;
        return Changes() > before && LocalDialog() == nullptr && !::IsWindowVisible(m_agentDialog);
      },
      kDialogTimeoutMs);
  report.Check(closed, "the answer reached the provider and both dialogs closed",
               std::to_string(Changes() - before) + " CredentialsChanged, the provider's dialog " +
                   (LocalDialog() ? "open" : "closed") + ", the agent's " +
                   (::IsWindowVisible(m_agentDialog) ? "open" : "closed"));
  // A second answer would be a second change.
  report.Check(NoDialogFor(500), "no dialog opens again");
  report.Check(Changes() == before + 1, "exactly one answer: one CredentialsChanged",
               std::to_string(Changes() - before));
  if (!m_replay.CredentialsChangedCalls().empty()) {
    report.Check(m_replay.CredentialsChangedCalls().back().thread == ::GetCurrentThreadId(),
                 "on the logon UI's thread");
  }
  const LogonReplay::CScreen& screen = m_replay.LastScreen();
  report.Check(screen.count == 1 && screen.defaultIndex == 0 && screen.autoLogon,
               "taro's tile is the default with auto-logon", TilesText(screen, m_replay.Descriptors()));
  report.Check(m_agent->Running(), "the agent serves on");
  report.summary = std::to_string(password.size()) + " characters typed into the agent's dialog (shown as " +
                   std::to_string(shown.size()) + " \xE2\x97\x8F), Enter: one answer at the provider, both dialogs "
                   "closed, one CredentialsChanged " + Milliseconds(changedMs) + " after Enter: " +
                   TilesText(screen, m_replay.Descriptors());
  m_agentDialog = nullptr;
  return report;
}

// 7 (and the unlock's 5): the default tile selected and serialized.
CStepReport CSignInChain::Serialize(int number, std::uint32_t messageType, const std::u16string& password) {
  CStepReport report = NewReport(number, "serialized");
  BOOL autoLogon = FALSE;
  report.Check(m_replay.Select(0, autoLogon) == S_OK && autoLogon, "SetSelected on the default: auto-logon");
  m_signIn = m_replay.Serialize(0);
  const LogonReplay::CDecodedLogon& logon = m_signIn.logon;
  report.Check(m_signIn.serializationResult == S_OK && m_signIn.serialized, "GetSerialization gives a credential",
               Hex(static_cast<unsigned long>(m_signIn.serializationResult), 8) + " " +
                   Utf8(m_signIn.statusText));
  report.Check(logon.fault.empty(), "the packed logon reads as its layout says", logon.fault);
  report.Check(logon.package == kFakeNegotiatePackage, "the Negotiate package", Hex(logon.package, 2));
  report.Check(::IsEqualGUID(logon.provider, CredentialProvider::kProviderClassId) != FALSE, "our provider's class id",
               GuidText(logon.provider));
  report.Check(logon.messageType == messageType, "message type " + MessageTypeText(messageType),
               std::to_string(logon.messageType));
  report.Check(logon.domain == u"TESTPC" && logon.user == u"taro", "TESTPC\\taro",
               Utf8(logon.domain) + "\\" + Utf8(logon.user));
  report.Check(logon.password == Protected(password), "the password, protected");
  report.summary = "GetSerialization: package " + Hex(logon.package, 2) + " (Negotiate), provider " +
                   GuidText(logon.provider) + ", message type " + MessageTypeText(logon.messageType) + ", " +
                   Utf8(logon.domain) + "\\" + Utf8(logon.user) + ", password protected, " +
                   std::to_string(logon.password.size()) + " characters";
  return report;
}

// 8 (and the unlock's 6): Windows took the password.
CStepReport CSignInChain::ReportSuccess(int number, const std::u16string& stored) {
  CStepReport report = NewReport(number, "signed in");
  m_replay.Report(m_signIn, 0, 0);
  report.Check(m_signIn.reportResult == S_OK, "ReportResult answers S_OK");
  report.Check(m_signIn.resultText.empty(), "without a status text", Utf8(m_signIn.resultText));
  Quorvel::Setting::V3::CData settings;
  Quorvel::Setting::V2::CKeyData entry;
  const bool read = CoreTest::LoadSettings(settings) && settings.keyList.GetAt(0, entry);
  report.Check(read, "setting.dat opens");
  const std::u16string kept = CoreTest::PasswordOf(entry.signIn.password);
  report.Check(kept == stored, "taro's key entry holds the password",
               std::to_string(kept.size()) + " characters stored");
  Quorvel::LastSignIn::CRecord last;
  report.Check(ReadLastSignIn(CoreTest::TestMachine(), last), "signIn.dat opens");
  report.Check(last.account == kTaro.sid, "signIn.dat names taro", last.account);
  report.Check(last.keys.IsEqual(CoreTest::KeyIds({CSignInPc::Key().GetProductId()})), "with taro's key");
  report.summary = "ReportResult(success): setting.dat holds the password for taro's key entry, sealed (" +
                   std::to_string(kept.size()) + " characters); signIn.dat names taro (" + last.account + ") and key " +
                   KeyText(CSignInPc::Key());
  return report;
}

// 9: the key pulled, and plugged in again on a new sign-in screen: no dialog at all.
CStepReport CSignInChain::PlugAgainOnNewScreen() {
  CStepReport report = NewReport(9, "again");
  report.Check(PlugAndSettle(false), "the key is pulled");
  report.Check(NewScreen(CPUS_LOGON) == S_OK, "a new sign-in screen");
  report.Check(!m_replay.LastScreen().autoLogon, "it opens without auto-logon");
  const double plugged = NowMs();
  m_pc.PlugKey(true);
  report.Check(WaitForChanges(1), "the provider says its tiles changed");
  const double changedMs = NowMs() - plugged;
  report.Check(NoDialogFor(500), "no dialog on either desktop");
  report.Check(Changes() == 1, "one CredentialsChanged", std::to_string(Changes()));
  const LogonReplay::CScreen& screen = m_replay.LastScreen();
  report.Check(screen.count == 1 && screen.defaultIndex == 0 && screen.autoLogon,
               "taro's tile is the default with auto-logon", TilesText(screen, m_replay.Descriptors()));
  const CStepReport serialized = Serialize(9, kInteractiveLogon, U16(TypedPassword()));
  for (const CCheck& check : serialized.checks) report.checks.push_back(check);
  m_replay.Report(m_signIn, 0, 0);
  report.Check(m_signIn.reportResult == S_OK, "ReportResult answers S_OK");
  report.Check(NoDialogFor(300), "still no dialog");
  report.summary = "key pulled, a new sign-in screen, key in again: one CredentialsChanged after " +
                   Milliseconds(changedMs) + ", " + TilesText(screen, m_replay.Descriptors()) + "; GetSerialization: " +
                   Utf8(m_signIn.logon.domain) + "\\" + Utf8(m_signIn.logon.user) + " with the stored password (" +
                   std::to_string(m_signIn.logon.password.size()) + " characters, protected); no dialog at all";
  return report;
}

// 10: the key pulled between the selection and the serialization.
CStepReport CSignInChain::PullBeforeSerialization() {
  CStepReport report = NewReport(10, "pulled");
  report.Check(PlugAndSettle(false), "the key is pulled");
  report.Check(NewScreen(CPUS_LOGON) == S_OK, "a new sign-in screen");
  m_pc.PlugKey(true);
  report.Check(WaitForChanges(1), "the key in again makes the tiles change");
  report.Check(m_replay.LastScreen().autoLogon, "the tile would sign in by itself");
  BOOL autoLogon = FALSE;
  report.Check(m_replay.Select(0, autoLogon) == S_OK && autoLogon, "SetSelected: auto-logon");
  report.Check(PlugAndSettle(false), "the key is pulled after the selection");
  const std::size_t packs = m_pc.logon.protectCounts.size();
  m_signIn = m_replay.Serialize(0);
  report.Check(m_signIn.serializationResult == S_OK, "GetSerialization answers S_OK",
               Hex(static_cast<unsigned long>(m_signIn.serializationResult), 8));
  report.Check(m_signIn.response == CPGSR_NO_CREDENTIAL_NOT_FINISHED && !m_signIn.serialized,
               "nothing is serialized", std::to_string(m_signIn.response));
  report.Check(m_signIn.statusText == ExpectedText(5021), "status text 5021", Utf8(m_signIn.statusText));
  report.Check(m_signIn.statusIcon == CPSI_ERROR, "with the error icon", std::to_string(m_signIn.statusIcon));
  report.Check(m_pc.logon.protectCounts.size() == packs, "no password was protected");
  report.Check(NoDialogFor(300), "no dialog");
  report.summary = "a new screen, key in, taro's tile selected with auto-logon, key pulled: GetSerialization "
                   "gives nothing, status 5021 " +
                   Quoted(m_signIn.statusText) + " with the error icon; no dialog";
  return report;
}

// The unlock's 3: the session's own user's tile.
CStepReport CSignInChain::UnlockScreen() {
  CStepReport report = NewReport(3, "screen");
  const HRESULT result = m_replay.Begin(CPUS_UNLOCK_WORKSTATION);
  report.Check(result == S_OK, "the provider's first calls answer S_OK", Hex(static_cast<unsigned long>(result), 8));
  const LogonReplay::CScreen& screen = m_replay.LastScreen();
  report.Check(screen.count == 1 && screen.defaultIndex == 0 && !screen.autoLogon,
               "taro's tile, the default without auto-logon", TilesText(screen, m_replay.Descriptors()));
  if (screen.tiles.size() == 1) {
    report.Check(screen.tiles[0].strings[2] == U16(kTaro.fullName), "with taro's name",
                 Utf8(screen.tiles[0].strings[2]));
    report.Check(screen.tiles[0].strings[3] == ExpectedText(5017), "and that the session is locked",
                 Utf8(screen.tiles[0].strings[3]));
  }
  report.summary = "logon UI: SetUsageScenario(unlock), GetCredentialCount: " +
                   TilesText(screen, m_replay.Descriptors(), true);
  return report;
}

// The unlock's 4: the key with a stored password.
CStepReport CSignInChain::PlugKeyAtUnlock() {
  CStepReport report = NewReport(4, "key in");
  m_keyFirstPluggedMs = NowMs();
  m_pc.PlugKey(true);
  report.Check(WaitForChanges(1), "the provider says its tiles changed");
  const double changedMs = SinceKey();
  report.Check(NoDialogFor(500), "no dialog on either desktop");
  report.Check(Changes() == 1, "one CredentialsChanged", std::to_string(Changes()));
  const LogonReplay::CScreen& screen = m_replay.LastScreen();
  report.Check(screen.count == 1 && screen.defaultIndex == 0 && screen.autoLogon,
               "taro's tile is the default with auto-logon", TilesText(screen, m_replay.Descriptors()));
  report.summary = "key " + KeyText(CSignInPc::Key()) + " in: one CredentialsChanged after " + Milliseconds(changedMs) +
                   ", " + TilesText(screen, m_replay.Descriptors()) + "; no dialog";
  return report;
}

bool CSignInChain::PlugAndSettle(bool in) {
  const int walks = m_pc.Walks();
  m_pc.PlugKey(in);
  if (!m_replay.PumpUntil([&] { return m_pc.Walks() > walks; }, 5000)) return false;
  // The walk's notification is posted to the core's window on this thread.
  m_replay.PumpFor(300);
  return true;
}

HRESULT CSignInChain::NewScreen(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario) {
  m_replay.End();
  m_replay.PumpFor(20);
  return m_replay.Begin(scenario);
}

bool CSignInChain::WaitForChanges(std::size_t count, DWORD timeoutMs) {
  return m_replay.PumpUntil([&] { return Changes() >= count; }, timeoutMs);
}

HWND CSignInChain::LocalDialog() const { return DisplayTest::FindOwnWindow(Testing::CAgentProcess::DialogCaption()); }

HWND CSignInChain::AgentDialog() const {
  return m_agent ? DisplayTest::FindProcessWindow(m_agent->Id(), Testing::CAgentProcess::DialogCaption()) : nullptr;
}

bool CSignInChain::NoDialogFor(DWORD ms) {
  bool seen = false;
  const double end = NowMs() + ms;
  m_replay.PumpUntil(
      [&] {
        seen = seen || LocalDialog() != nullptr || AgentDialog() != nullptr;
        return NowMs() >= end;
      },
      ms + 1000);
  return !seen;
}

void CSignInChain::SavePicture(HWND window, const std::string& name) {
  if (m_pictureFolder.empty()) return;
  const std::string file = name + ".png";
  if (DisplayTest::SavePng(DisplayTest::ScreenOf(window), m_pictureFolder + "/" + file)) m_pictures.push_back(file);
}

}  // namespace Demo
