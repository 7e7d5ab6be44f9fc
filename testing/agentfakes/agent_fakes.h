// Fakes of the session agent's seams: its command server and what starts it, the session's
// mutex, the font environment and the session-notification registration.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sessionagent/agent_server.h"
#include "sessionagent/font_environment.h"
#include "sessionagent/instance_mutex.h"

namespace AgentFakes {

using Quorvel::CredentialProviderUICommand::CInputPasswordValueW;
using Quorvel::CredentialProviderUICommand::ICPUIServerEventListener;

// An answer as the fake server received it, in the clear for the test to compare.
struct CSentValue {
  std::int32_t mode;
  std::u16string account;
  std::int64_t userValue;
  std::u16string password;
};

// What the fake servers of one test saw and how they answer. Shared by the starter and every
// server it made; the calls come from the agent's thread, the test reads on its own.
struct CServerLog {
  std::mutex lock;
  bool failStart = false;
  bool acceptValues = true;
  bool acceptCancels = true;
  int running = 0;
  std::vector<std::string> events;  // "start", "stop", "value", "cancel"
  std::vector<CSentValue> values;
  int cancels = 0;
  ICPUIServerEventListener* listener = nullptr;

  void Add(const std::string& event) {
    std::lock_guard guard(lock);
    events.push_back(event);
  }
  int Cancels() {
    std::lock_guard guard(lock);
    return cancels;
  }
  std::vector<CSentValue> Values() {
    std::lock_guard guard(lock);
    return values;
  }
  int Running() {
    std::lock_guard guard(lock);
    return running;
  }
};

class CFakeAgentServer : public CredentialProviderUI::IAgentServer {
 public:
  explicit CFakeAgentServer(CServerLog& log) : m_log(log) {}
  ~CFakeAgentServer() override {
    std::lock_guard guard(m_log.lock);
    --m_log.running;
    m_log.listener = nullptr;
    m_log.events.push_back("stop");
  }
  bool SendInputPassword(const CInputPasswordValueW& value) override {
    const auto password = value.GetPasswordText();
    std::lock_guard guard(m_log.lock);
    m_log.events.push_back("value");
    m_log.values.push_back({value.GetMode(), value.GetAccount(), value.GetUserValue(),
                            std::u16string(password.data(), password.size())});
    return m_log.acceptValues;
  }
  bool SendCancel() override {
    std::lock_guard guard(m_log.lock);
    m_log.events.push_back("cancel");
    ++m_log.cancels;
    return m_log.acceptCancels;
  }

 private:
  CServerLog& m_log;
};

class CFakeAgentServerStarter : public CredentialProviderUI::IAgentServerStarter {
 public:
  explicit CFakeAgentServerStarter(CServerLog& log) : m_log(log) {}
  std::unique_ptr<CredentialProviderUI::IAgentServer> Start(ICPUIServerEventListener* listener) override {
    std::lock_guard guard(m_log.lock);
    if (m_log.failStart) return nullptr;
    m_log.events.push_back("start");
    ++m_log.running;
    m_log.listener = listener;
    return std::make_unique<CFakeAgentServer>(m_log);
  }

 private:
  CServerLog& m_log;
};

// Makes a real mutex of no name (so that tests never meet the agents' one) and answers waits
// as scripted, or for real.
class CFakeInstanceMutexApi : public CredentialProviderUI::IInstanceMutexApi {
 public:
  bool failCreate = false;
  bool realWait = false;
  DWORD waitAnswer = WAIT_OBJECT_0;
  std::vector<std::u16string> names;
  HANDLE created = nullptr;  // not owned

  Framework::CHandle CreateOwned(const std::u16string& name) override {
    names.push_back(name);
    if (failCreate) return {};
    Framework::CHandle mutex(::CreateMutexW(nullptr, TRUE, nullptr));
    created = mutex.Get();
    return mutex;
  }
  DWORD Wait(HANDLE mutex, DWORD milliseconds) override {
    return realWait ? ::WaitForSingleObject(mutex, milliseconds) : waitAnswer;
  }
};

// The common-controls library is a module of the test's choosing, here the test program with
// property-sheet templates of its own.
class CFakeFontEnvironment : public UI::IFontEnvironment {
 public:
  HMODULE module = ::GetModuleHandleW(nullptr);
  LANGID language = 0x0411;
  bool installed = true;
  int pixelsPerInch = 96;
  bool screen = true;
  std::vector<std::u16string> asked;

  HMODULE CommonControls() override { return module; }
  LANGID UserDefaultUILanguage() override { return language; }
  bool IsFontFamilyInstalled(std::u16string_view face) override {
    asked.emplace_back(face);
    return installed;
  }
  bool ScreenPixelsPerInchY(int& pixels) override {
    pixels = pixelsPerInch;
    return screen;
  }
};

}  // namespace AgentFakes
