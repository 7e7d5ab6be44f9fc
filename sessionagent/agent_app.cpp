#include "sessionagent/agent_app.h"

#include <windows.h>
#include <commctrl.h>

#include "sessionagent/agent_window.h"
#include "sessionagent/core_impl.h"

namespace CredentialProviderUI {

CCredentialProviderUIApp::CCredentialProviderUIApp(AttachPolicyMaker policy) : m_policy(std::move(policy)) {
  // The window and the dialog are UTF-16; their characters come unconverted.
  SetWideMessages(true);
}

CCredentialProviderUIApp::~CCredentialProviderUIApp() { m_core.Reset(); }

bool CCredentialProviderUIApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&controls);
  // Windows starts the agent again after a crash or a hang; no recovery callback.
  ::RegisterApplicationRestart(nullptr, 0);
  if (!CreateCore()) return false;

  auto* window = new CCredentialProviderUIWnd(*m_core);
  if (!window->Create(nullptr, nullptr, 0, {-1, -1, 1, 1}, ::GetDesktopWindow(), 0)) {
    delete window;
    return false;
  }
  window->RegisterSessionNotification();
  bool started = false;
  try {
    started = m_core->StartServer(window);
  } catch (...) {
  }
  if (!started) {
    // The window deletes itself as it goes.
    window->DestroyWindow();
    return false;
  }
  SetMainWindow(window->Handle());
  return true;
}

int CCredentialProviderUIApp::ExitInstance() {
  if (const HWND window = MainWindow(); window != nullptr && ::IsWindow(window)) ::DestroyWindow(window);
  DestroyCore();
  return CUIThread::ExitInstance();
}

bool CCredentialProviderUIApp::CreateCore() {
  try {
    m_core.Reset(new CCoreImpl(std::make_unique<CPipeAgentServerStarter>(m_policy)));
    m_core->Initialize();
    return true;
  } catch (...) {
    m_core.Reset();
    return false;
  }
}

void CCredentialProviderUIApp::DestroyCore() noexcept {
  if (!m_core) return;
  try {
    m_core->Finalize();
  } catch (...) {
  }
  m_core.Reset();
}

int RunAgent(AttachPolicyMaker policy) {
  CCredentialProviderUIApp app(std::move(policy));
  return app.RunOnCurrentThread();
}

}  // namespace CredentialProviderUI
