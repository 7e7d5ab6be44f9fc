// TarnixUI.exe in a process of its own, with this program playing the credential provider:
// enumeration and attach, the dialog on the desktop as a person types into it, the answers at
// the provider's pipe, the session's flags, forged messages, a second copy, and the shipped
// program's refusal of a provider that is not LocalSystem.
#include <windows.h>
#include <wtsapi32.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/pipe/server_thread.h"
#include "productdata/protocol/cp_server.h"
#include "productdata/protocol/cp_ui_client.h"
#include "productdata/protocol/cp_ui_server_enumerator.h"
#include "productdata/protocol/protocol_constants.h"
#include "testing/agentprogram/agent_process.h"
#include "testing/display/display_test_support.h"

namespace {

using namespace Quorvel::CredentialProviderUICommand;
using Clock = std::chrono::steady_clock;
using Testing::CAgentProcess;

constexpr wchar_t kMask = 0x25CF;
constexpr UINT kOrdersWaiting = WM_APP + 1;

std::string Folder(const std::string& path) { return path.substr(0, path.rfind('\\') + 1); }

std::string OwnPath() {
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

// The test build sits beside this program; the shipped one where the build put it.
std::string TestAgentPath() { return Folder(OwnPath()) + "TarnixUI.exe"; }
std::string ShippedAgentPath() {
  std::string path = SHIPPED_AGENT_PATH;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

class CProviderListener : public ICPServerEventListener {
 public:
  struct Answer {
    std::int32_t mode;
    std::string account;
    std::int64_t userValue;
    std::u16string password;
  };
  void OnInputPassword(const CInputPasswordValue& value) override {
    const auto password = value.GetPasswordText();
    std::lock_guard guard(m_lock);
    m_answers.push_back({value.GetMode(), value.GetAccount(), value.GetUserValue(),
                         std::u16string(password.data(), password.size())});
  }
  void OnInputPasswordCanceled() override {
    std::lock_guard guard(m_lock);
    ++m_cancels;
  }
  std::vector<Answer> Answers() {
    std::lock_guard guard(m_lock);
    return m_answers;
  }
  int Cancels() {
    std::lock_guard guard(m_lock);
    return m_cancels;
  }
  // Waits until the counts reach at least these.
  bool WaitFor(size_t answers, int cancels, int milliseconds = 5000) {
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < end) {
      if (Answers().size() >= answers && Cancels() >= cancels) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

 private:
  std::mutex m_lock;
  std::vector<Answer> m_answers;
  int m_cancels = 0;
};

const std::string kTaroName = "\x8E\x52\x93\x63\x20\x91\xBE\x98\x59";  // 山田 太郎 in code page 932

CInputPasswordParam Request(std::int32_t mode) {
  CInputPasswordParam request;
  request.SetMode(mode);
  request.AddUser({"taro", kTaroName, 7});
  return request;
}

// The provider's side: its own command server and the attached client of one agent.
class AgentProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    server.AddListener(&listener);
    thread = Pipe::Command::CServerThread::Start(server);
    ASSERT_TRUE(thread);
  }
  void TearDown() override {
    client.reset();
    if (thread) thread->Stop();
  }

  bool Attach(const CAgentProcess& agent) {
    client = std::make_unique<CCPUIClient>(agent.Id());
    if (!client->ConnectToAgent()) return false;
    server.SetEnumeratedAgents({agent.Id()});
    server.BeginAttach(agent.Id());
    const bool attached = client->Attach(static_cast<std::int32_t>(::GetCurrentProcessId()));
    server.EndAttach(agent.Id(), attached);
    return attached;
  }
  bool Show(const CInputPasswordParam& request) {
    server.SetRequest(request);
    return client->ShowInputPassword(request);
  }
  // Types into the dialog's password edit as a person does, and answers what the edit shows.
  static std::wstring TypeInto(HWND dialog, const std::wstring& text) {
    EXPECT_TRUE(DisplayTest::TypeText(text));
    const HWND edit = ::GetDlgItem(dialog, 1003);
    const auto end = Clock::now() + std::chrono::seconds(5);
    std::wstring shown;
    while (Clock::now() < end && (shown = DisplayTest::ControlText(edit)).size() < text.size())
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return shown;
  }

  CCPServer server{static_cast<std::int32_t>(::GetCurrentProcessId())};
  CProviderListener listener;
  std::unique_ptr<Pipe::Command::CServerThread> thread;
  std::unique_ptr<CCPUIClient> client;
};

TEST_F(AgentProgram, AsTheProviderAndThePersonAtTheDesktopSeeIt) {
  CAgentProcess agent(TestAgentPath());
  ASSERT_TRUE(agent.WaitForPipe());

  // 1. Enumerated beside this program, and attached.
  CCPUIServerEnumerator enumerator(::GetModuleHandleA(nullptr));
  std::vector<CAgentEndpoint> found;
  ASSERT_TRUE(enumerator.Enumerate(found));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].processId, agent.Id());
  ASSERT_TRUE(Attach(agent));
  ASSERT_NE(agent.HiddenWindow(), nullptr);

  // 2. Before the session is locked a show gives no dialog.
  ASSERT_TRUE(Show(Request(kDialogKeyAndPassword)));
  EXPECT_EQ(agent.Dialog(1500), nullptr);

  // 3, 4. Locked: the dialog, in the foreground.
  agent.Post(WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 1);
  ASSERT_TRUE(Show(Request(kDialogKeyAndPassword)));
  HWND dialog = agent.Dialog(10000);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(DisplayTest::WaitForForeground(dialog));
  EXPECT_EQ(DisplayTest::ItemText(dialog, 1002), L"山田 太郎");

  // 5. Typed with an input method's characters, a kana among them: the edit shows masks only.
  const std::wstring typed = L"p\x30AB\x5C71";  // pカ山
  EXPECT_EQ(TypeInto(dialog, typed), std::wstring(typed.size(), kMask));
  DisplayTest::SaveScreenshot(dialog, "agent_input_password_129");

  // 6. Enter: exactly one value at the provider, and the dialog is gone.
  ASSERT_TRUE(DisplayTest::PressKey(VK_RETURN));
  ASSERT_TRUE(listener.WaitFor(1, 0));
  EXPECT_TRUE(DisplayTest::WaitUntilGone(dialog));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(listener.Answers().size(), 1u);
  const auto answer = listener.Answers()[0];
  EXPECT_EQ(answer.mode, kDialogKeyAndPassword);
  EXPECT_EQ(answer.account, "taro");
  EXPECT_EQ(answer.userValue, 7);
  EXPECT_EQ(answer.password, u"pカ山");
  EXPECT_EQ(listener.Cancels(), 0);

  // 7. The provider's cancel closes a second dialog, and the agent sends nothing.
  ASSERT_TRUE(Show(Request(kDialogFirstSignIn)));
  dialog = agent.Dialog(10000);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(client->CancelInputPassword());
  EXPECT_TRUE(DisplayTest::WaitUntilGone(dialog));
  EXPECT_FALSE(listener.WaitFor(1, 1, 1000)) << "no cancellation from the agent";

  // 8. Escape in a third: exactly one cancellation.
  ASSERT_TRUE(Show(Request(kDialogPasswordOnly)));
  dialog = agent.Dialog(10000);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(DisplayTest::WaitForForeground(dialog));
  ASSERT_TRUE(DisplayTest::PressKey(VK_ESCAPE));
  ASSERT_TRUE(listener.WaitFor(1, 1));
  EXPECT_TRUE(DisplayTest::WaitUntilGone(dialog));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(listener.Cancels(), 1);
  EXPECT_EQ(listener.Answers().size(), 1u);

  // 9. Unlocked, or disconnected: no dialog.
  agent.Post(WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 1);
  ASSERT_TRUE(Show(Request(kDialogKeyAndPassword)));
  EXPECT_EQ(agent.Dialog(1500), nullptr);
  agent.Post(WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 1);
  agent.Post(WM_WTSSESSION_CHANGE, WTS_CONSOLE_DISCONNECT, 1);
  ASSERT_TRUE(Show(Request(kDialogKeyAndPassword)));
  EXPECT_EQ(agent.Dialog(1500), nullptr);
  agent.Post(WM_WTSSESSION_CHANGE, WTS_CONSOLE_CONNECT, 1);

  // 11. A second agent started meanwhile ends at once, without a window, and the first serves on.
  {
    CAgentProcess second(TestAgentPath());
    EXPECT_TRUE(second.EndsWithin(10000));
    EXPECT_EQ(second.HiddenWindow(), nullptr);
  }
  ASSERT_TRUE(Show(Request(kDialogKeyAndPassword)));
  dialog = agent.Dialog(10000);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(client->CancelInputPassword());
  EXPECT_TRUE(DisplayTest::WaitUntilGone(dialog));

  // 10. After Detach an OK cannot be delivered: the dialog stays open.
  ASSERT_TRUE(client->Detach());
  ASSERT_TRUE(Show(Request(kDialogKeyAndPassword)));
  dialog = agent.Dialog(10000);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(DisplayTest::WaitForForeground(dialog));
  TypeInto(dialog, L"x");
  ASSERT_TRUE(DisplayTest::PressKey(VK_RETURN));
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_TRUE(::IsWindowVisible(dialog)) << "the dialog stays open";
  ASSERT_TRUE(DisplayTest::PressKey(VK_ESCAPE));
  EXPECT_TRUE(DisplayTest::WaitUntilGone(dialog));
  EXPECT_EQ(listener.Answers().size(), 1u);
  EXPECT_EQ(listener.Cancels(), 1);
  EXPECT_TRUE(agent.Running());
}

TEST_F(AgentProgram, ForgedMessagesChangeNothing) {
  CAgentProcess agent(TestAgentPath());
  ASSERT_TRUE(agent.WaitForPipe());
  ASSERT_TRUE(Attach(agent));
  agent.Post(WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 1);

  // Without a dialog: a show with a made-up pointer and a cancel.
  agent.Post(kOrdersWaiting, 1, 0x7654321);
  agent.Post(kOrdersWaiting, 2, 0);
  EXPECT_EQ(agent.Dialog(1500), nullptr);
  EXPECT_TRUE(agent.Running());

  // With a dialog open: it stays, and nothing is sent.
  ASSERT_TRUE(Show(Request(kDialogKeyAndPassword)));
  HWND dialog = agent.Dialog(10000);
  ASSERT_NE(dialog, nullptr);
  agent.Post(kOrdersWaiting, 2, 0);
  agent.Post(kOrdersWaiting, 1, 0x7654321);
  // A close of the hidden window from outside is not obeyed either.
  agent.Post(WM_CLOSE, 0, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_TRUE(::IsWindowVisible(dialog));
  EXPECT_TRUE(agent.Running());
  EXPECT_NE(agent.HiddenWindow(), nullptr);
  EXPECT_EQ(listener.Cancels(), 0);
  EXPECT_TRUE(listener.Answers().empty());

  // The dialog still answers.
  ASSERT_TRUE(DisplayTest::WaitForForeground(dialog));
  EXPECT_EQ(TypeInto(dialog, L"ok"), std::wstring(2, kMask));
  ASSERT_TRUE(DisplayTest::PressKey(VK_RETURN));
  ASSERT_TRUE(listener.WaitFor(1, 0));
  EXPECT_EQ(listener.Answers()[0].password, u"ok");
  EXPECT_TRUE(DisplayTest::WaitUntilGone(dialog));
}

TEST_F(AgentProgram, TheShippedAgentRefusesAProviderThatIsNotLocalSystem) {
  CAgentProcess agent(ShippedAgentPath());
  ASSERT_TRUE(agent.WaitForPipe());
  client = std::make_unique<CCPUIClient>(agent.Id());
  ASSERT_TRUE(client->ConnectToAgent());
  std::array<std::uint8_t, 16> tag{};
  ASSERT_TRUE(client->GetVersion(tag));
  EXPECT_EQ(tag, kVersionTag);
  server.SetEnumeratedAgents({agent.Id()});
  server.BeginAttach(agent.Id());
  // Attach naming this very process, which does not run as LocalSystem.
  const std::uint32_t self = ::GetCurrentProcessId();
  const std::vector<std::uint8_t> attach = {2, 0, 0, 0, static_cast<std::uint8_t>(self), static_cast<std::uint8_t>(self >> 8),
                                            static_cast<std::uint8_t>(self >> 16), static_cast<std::uint8_t>(self >> 24)};
  std::vector<std::uint8_t> reply;
  const auto start = Clock::now();
  ASSERT_TRUE(client->Exchange(attach, reply));
  EXPECT_EQ(reply, (std::vector<std::uint8_t>{1, 0, 0, 0}));
  // Refused before any call-back to this provider, which would take a token: at once.
  EXPECT_LT(SecondsSince(start), 0.5);
  EXPECT_EQ(server.GetTokenCount(), 0u);

  CAgentProcess second(ShippedAgentPath());
  EXPECT_TRUE(second.EndsWithin(10000)) << "one agent per session";
  EXPECT_TRUE(agent.Running());
}

}  // namespace
