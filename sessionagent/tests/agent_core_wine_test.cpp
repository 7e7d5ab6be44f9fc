// The agent's core and its font manager over fakes of the session's mutex, the font
// environment and the command server; and the core over the real pipe server.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "productdata/protocol/name_manager.h"
#include "sessionagent/core_impl.h"
#include "sessionagent/font_manager.h"
#include "sessionagent/pipe_agent_server.h"
#include "sessionagent/provider_link.h"
#include "testing/agentfakes/agent_fakes.h"

namespace {

using namespace AgentFakes;
using CredentialProviderUI::CCoreImpl;
using CredentialProviderUI::CException;
using Quorvel::CredentialProviderUICommand::CInputPasswordValueW;

struct CoreOnFakes {
  CServerLog log;
  CFakeInstanceMutexApi mutex;
  CFakeFontEnvironment fonts;
  CCoreImpl core{std::make_unique<CFakeAgentServerStarter>(log), mutex, fonts};
};

std::int32_t InitializeCode(CCoreImpl& core) {
  try {
    core.Initialize();
    return 0;
  } catch (const CException& e) {
    return e.Code();
  }
}

TEST(AgentCore, TakesTheSessionsMutexByItsName) {
  CoreOnFakes f;
  EXPECT_EQ(InitializeCode(f.core), 0);
  ASSERT_EQ(f.mutex.names.size(), 1u);
  // No global prefix: agents of other sessions have mutexes of their own.
  EXPECT_EQ(f.mutex.names[0], u"{78251DE1-85B9-42ED-8E7B-3EA330EE58C9}");
}

TEST(AgentCore, InitializeOutcomes) {
  struct Case {
    const char* what;
    bool failCreate;
    DWORD wait;
    bool noTemplate;
    bool noScreen;
    std::int32_t code;
  };
  for (const Case& c : {
           Case{"the lock is had", false, WAIT_OBJECT_0, false, false, 0},
           Case{"a mutex a dead agent left abandoned counts as had", false, WAIT_ABANDONED, false, false, 0},
           Case{"another agent holds it", false, WAIT_TIMEOUT, false, false, CException::kAnotherAgentRuns},
           Case{"the wait fails", false, WAIT_FAILED, false, false, CException::kAnotherAgentRuns},
           Case{"no mutex", true, WAIT_OBJECT_0, false, false, CException::kFailure},
           Case{"no property-sheet template", false, WAIT_OBJECT_0, true, false, CException::kFailure},
           Case{"no screen", false, WAIT_OBJECT_0, false, true, CException::kFailure},
       }) {
    CoreOnFakes f;
    f.mutex.failCreate = c.failCreate;
    f.mutex.waitAnswer = c.wait;
    if (c.noTemplate) f.fonts.module = ::GetModuleHandleW(L"kernel32.dll");
    f.fonts.screen = !c.noScreen;
    EXPECT_EQ(InitializeCode(f.core), c.code) << c.what;
  }
  EXPECT_EQ(CException::kFailure, static_cast<std::int32_t>(0x80000000u));
}

TEST(AgentCore, ASecondInitializeFindsTheLockHeld) {
  CoreOnFakes f;
  ASSERT_EQ(InitializeCode(f.core), 0);
  EXPECT_EQ(InitializeCode(f.core), CException::kAnotherAgentRuns);
}

TEST(AgentCore, TheDialogFontIsThePropertySheetsAtTheScreensResolution) {
  CoreOnFakes f;
  f.fonts.language = 0x0409;
  f.fonts.pixelsPerInch = 120;
  ASSERT_EQ(InitializeCode(f.core), 0);
  const LOGFONTW& font = f.core.DialogFont();
  EXPECT_EQ(std::wstring(font.lfFaceName), L"Tahoma");
  EXPECT_EQ(font.lfHeight, -::MulDiv(8, 120, 72));
  EXPECT_EQ(font.lfWeight, 0);
  EXPECT_EQ(font.lfCharSet, 0);
}

// Whether another thread can take the mutex now.
bool FreeForOthers(HANDLE mutex) {
  bool taken = false;
  std::thread([&] {
    const DWORD waited = ::WaitForSingleObject(mutex, 0);
    taken = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    if (taken) ::ReleaseMutex(mutex);
  }).join();
  return taken;
}

TEST(AgentCore, FinalizeGivesBackTheLocksHoldAndTheCreationsStays) {
  CoreOnFakes f;
  f.mutex.realWait = true;
  ASSERT_EQ(InitializeCode(f.core), 0);
  HANDLE mutex = nullptr;
  ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), f.mutex.created, ::GetCurrentProcess(), &mutex, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
  f.core.Finalize();
  EXPECT_FALSE(FreeForOthers(mutex)) << "the agent that made the mutex keeps it until it ends";
  // Exactly one hold is left: the creation's.
  EXPECT_TRUE(::ReleaseMutex(mutex));
  EXPECT_FALSE(::ReleaseMutex(mutex));
  EXPECT_TRUE(FreeForOthers(mutex));
  ::CloseHandle(mutex);
}

TEST(AgentCore, ServersStartOneAtATimeAndCarryTheAnswers) {
  CoreOnFakes f;
  CInputPasswordValueW value;
  value.SetMode(2);
  value.SetAccount(u"taro");
  value.SetPassword(u"pw");
  EXPECT_FALSE(f.core.SendInputPassword(value)) << "no server";
  EXPECT_FALSE(f.core.SendCancel()) << "no server";

  EXPECT_TRUE(f.core.StartServer(nullptr));
  EXPECT_TRUE(f.core.StartServer(nullptr));
  EXPECT_EQ(f.log.Running(), 1);
  EXPECT_TRUE(f.core.SendInputPassword(value));
  EXPECT_TRUE(f.core.SendCancel());
  f.log.acceptValues = false;
  EXPECT_FALSE(f.core.SendInputPassword(value)) << "the provider's refusal comes through";
  f.core.StopServer();
  EXPECT_FALSE(f.core.SendCancel());
  EXPECT_EQ(f.log.events, (std::vector<std::string>{"start", "stop", "start", "value", "cancel", "value", "stop"}));
  ASSERT_EQ(f.log.Values().size(), 2u);
  EXPECT_EQ(f.log.Values()[0].password, u"pw");

  f.log.failStart = true;
  try {
    f.core.StartServer(nullptr);
    ADD_FAILURE() << "a server that does not start raises";
  } catch (const CException& e) {
    EXPECT_EQ(e.Code(), CException::kFailure);
  }
  EXPECT_EQ(f.log.Running(), 0);
}

TEST(AgentCore, FinalizeStopsTheServer) {
  CoreOnFakes f;
  ASSERT_EQ(InitializeCode(f.core), 0);
  ASSERT_TRUE(f.core.StartServer(nullptr));
  f.core.Finalize();
  EXPECT_EQ(f.log.Running(), 0);
}

// The real server, on this process's agent pipe.
struct CoreOnPipe {
  CFakeInstanceMutexApi mutex;
  CFakeFontEnvironment fonts;
  CCoreImpl core{std::make_unique<CredentialProviderUI::CPipeAgentServerStarter>(
                     [] { return std::make_unique<Quorvel::CredentialProviderUICommand::CProcessIdAttachPolicy>(); }),
                 mutex, fonts};
  std::u16string pipe = Quorvel::CredentialProviderUICommand::CNameManagerW::GetCPUIServerName(::GetCurrentProcessId());
};

TEST(AgentCoreOnPipe, StartServerAnswersOnceThePipeExists) {
  CoreOnPipe f;
  ASSERT_TRUE(f.core.StartServer(nullptr));
  // At once, without waiting for the pipe.
  const HANDLE client = ::CreateFileW(reinterpret_cast<LPCWSTR>(f.pipe.c_str()), GENERIC_READ | GENERIC_WRITE, 0,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(client, INVALID_HANDLE_VALUE);
  if (client != INVALID_HANDLE_VALUE) ::CloseHandle(client);
  f.core.StopServer();
}

TEST(AgentCoreOnPipe, WithoutAnAttachedProviderTheAnswersFailAtOnce) {
  CoreOnPipe f;
  ASSERT_TRUE(f.core.StartServer(nullptr));
  CInputPasswordValueW value;
  value.SetMode(1);
  value.SetAccount(u"taro");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(f.core.SendCancel());
  EXPECT_FALSE(f.core.SendInputPassword(value));
  // A connection attempt would take a second of retries.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST(AgentCoreOnPipe, AServerWhosePipeIsTakenDoesNotStart) {
  CoreOnPipe f;
  // Someone else holds the agent's pipe name.
  const HANDLE squatter = ::CreateNamedPipeW(reinterpret_cast<LPCWSTR>(f.pipe.c_str()), PIPE_ACCESS_DUPLEX, 0, 1, 1024,
                                             1024, 0, nullptr);
  ASSERT_NE(squatter, INVALID_HANDLE_VALUE);
  try {
    f.core.StartServer(nullptr);
    ADD_FAILURE() << "the server cannot create its pipe";
  } catch (const CException& e) {
    EXPECT_EQ(e.Code(), CException::kFailure);
  }
  EXPECT_FALSE(f.core.SendCancel());
  ::CloseHandle(squatter);
  EXPECT_TRUE(f.core.StartServer(nullptr)) << "the name is free again";
}

TEST(FontManager, PropertySheetFontByLanguageAndInstalledFonts) {
  struct Case {
    const char* what;
    LANGID language;
    bool installed;
    int kind;
    bool asksForUiGothic;
    std::u16string face;
    int points;
  };
  for (const Case& c : {
           Case{"Japanese with MS UI Gothic: the 0xFC11 template", 0x0411, true, 0, true, u"MS UI Gothic", 9},
           Case{"Japanese without MS UI Gothic: the default template", 0x0411, false, 0, true, u"Tahoma", 8},
           Case{"another language: the default template", 0x0409, true, 0, false, u"Tahoma", 8},
           Case{"the wizard's template, which has no 0xFC11 one", 0x0411, true, 1, true, u"Wizard Face", 10},
       }) {
    CFakeFontEnvironment environment;
    environment.language = c.language;
    environment.installed = c.installed;
    UI::CFontManager fonts(environment);
    std::u16string face;
    int points = 0;
    ASSERT_TRUE(fonts.GetPropertySheetFont(c.kind, face, points)) << c.what;
    EXPECT_EQ(face, c.face) << c.what;
    EXPECT_EQ(points, c.points) << c.what;
    EXPECT_EQ(environment.asked, c.asksForUiGothic ? std::vector<std::u16string>{u"MS UI Gothic"}
                                                    : std::vector<std::u16string>{})
        << c.what;
  }
}

TEST(FontManager, NoLibraryOrNoTemplateNoFont) {
  CFakeFontEnvironment environment;
  UI::CFontManager fonts(environment);
  std::u16string face;
  int points = 0;
  environment.module = nullptr;
  EXPECT_FALSE(fonts.GetPropertySheetFont(0, face, points)) << "the library is not loaded";
  environment.module = ::GetModuleHandleW(L"kernel32.dll");
  EXPECT_FALSE(fonts.GetPropertySheetFont(0, face, points)) << "no template";
}

TEST(FontManager, TheSystemsLibraryHasAPropertySheetFont) {
  // The program links the common controls, so the library is loaded.
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&controls);
  UI::CFontManager fonts;
  std::u16string face;
  int points = 0;
  EXPECT_TRUE(fonts.GetPropertySheetFont(0, face, points));
  EXPECT_FALSE(face.empty());
  EXPECT_GT(points, 0);
}

// Records the font the dialog came up with.
class CFontProbe : public Framework::CDialog {
 public:
  CFontProbe() : CDialog(129) { m_charSet = Framework::CharSet::Wide; }
  LOGFONTW font = {};

 protected:
  bool OnInitDialog() override {
    ::GetObjectW(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)), sizeof(font), &font);
    EndDialog(IDOK);
    return false;
  }
};

TEST(FontManager, ApplyFontMakesTheDialogComeUpInTheFont) {
  CoreOnFakes f;
  f.fonts.language = 0x0409;
  ASSERT_EQ(InitializeCode(f.core), 0);  // Tahoma 8 from the test's default template
  CFontProbe probe;
  ASSERT_TRUE(f.core.ApplyFont(probe, 129, nullptr));
  EXPECT_TRUE(probe.HasIndirectTemplate());
  ASSERT_EQ(probe.DoModal(), IDOK);
  EXPECT_EQ(std::wstring(probe.font.lfFaceName), L"Tahoma");

  CFontProbe untouched;
  ASSERT_EQ(untouched.DoModal(), IDOK);
  EXPECT_EQ(std::wstring(untouched.font.lfFaceName), L"MS UI Gothic") << "the template's own font";
  EXPECT_NE(untouched.font.lfHeight, probe.font.lfHeight) << "8 points, not the template's 9";

  CFontProbe missing;
  EXPECT_THROW(f.core.ApplyFont(missing, 4321, nullptr), CException);
}

}  // namespace
