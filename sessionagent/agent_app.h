// The session agent program: the core, the hidden window and the command server, run by the
// program's main thread.
#pragma once

#include "foundation/object/object.h"
#include "framework/ui_thread.h"
#include "sessionagent/agent_core.h"
#include "sessionagent/pipe_agent_server.h"

namespace CredentialProviderUI {

class CCredentialProviderUIApp : public Framework::CUIThread {
 public:
  // `policy` decides who may attach the agent; the shipped program passes none.
  explicit CCredentialProviderUIApp(AttachPolicyMaker policy = nullptr);
  // Releases the core if it is still held.
  ~CCredentialProviderUIApp() override;

 protected:
  // Common controls, the restart registration, the core, then the window with its session
  // notifications and the server. False, so that the program ends, when another agent runs
  // in the session or the window or the server cannot be had.
  bool InitInstance() override;
  // The window, when a quit from elsewhere left it, then the core.
  int ExitInstance() override;

 private:
  // Makes the core and runs its Initialize; false, with no core, on any failure.
  bool CreateCore();
  // Finalize, whose failure changes nothing, and the release.
  void DestroyCore() noexcept;

  AttachPolicyMaker m_policy;
  Object::CObject<ICore> m_core;
};

// The agent's entry point: runs the program on the calling thread and answers its exit code.
int RunAgent(AttachPolicyMaker policy = nullptr);

}  // namespace CredentialProviderUI
