// The session agent's core (see agent_core.h) on its seams: the session's mutex, the font
// environment and the command server's starter.
#pragma once

#include <windows.h>

#include <memory>

#include "foundation/object/object.h"
#include "framework/handle.h"
#include "sessionagent/agent_core.h"
#include "sessionagent/agent_server.h"
#include "sessionagent/font_manager.h"
#include "sessionagent/instance_mutex.h"

namespace CredentialProviderUI {

class CCoreImpl : public Object::CObjectWindowsImpl<ICore> {
 public:
  explicit CCoreImpl(std::unique_ptr<IAgentServerStarter> servers, IInstanceMutexApi& mutex = SystemInstanceMutexApi(),
                     UI::IFontEnvironment& fonts = UI::SystemFontEnvironment());
  // Stops the server and gives the lock's hold back, as Finalize does.
  ~CCoreImpl() override;

  // The lock: the mutex is created asking for ownership and then waited for 10 ms; one that
  // a dead agent left abandoned counts as taken. Code 1 when it is held already, here or by
  // another agent; 0x80000000 when the mutex cannot be made or the font cannot be read.
  void Initialize() override;
  void Finalize() override;
  bool ApplyFont(Framework::CDialog& dialog, UINT templateId, HWND parent) override;
  bool StartServer(Quorvel::CredentialProviderUICommand::ICPUIServerEventListener* listener) override;
  void StopServer() override;
  bool SendInputPassword(const Quorvel::CredentialProviderUICommand::CInputPasswordValueW& value) override;
  bool SendCancel() override;

  // The font read by Initialize: the face, and the height at the screen's resolution.
  const LOGFONTW& DialogFont() const noexcept { return m_font; }

 private:
  void ReleaseLock() noexcept;

  std::unique_ptr<IAgentServerStarter> m_servers;
  IInstanceMutexApi& m_mutexApi;
  UI::IFontEnvironment& m_fonts;
  Framework::CHandle m_mutex;
  bool m_locked = false;
  UI::CFontManager m_fontManager;
  LOGFONTW m_font = {};
  std::unique_ptr<IAgentServer> m_server;
};

}  // namespace CredentialProviderUI
