// The test build of TarnixUI.exe: the agent program itself, except that a provider may attach
// it when it is the process it names, without running as LocalSystem (under Wine every process
// runs as one user that is not LocalSystem).
#include <windows.h>

#include <memory>

#include "sessionagent/agent_app.h"
#include "sessionagent/provider_link.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return CredentialProviderUI::RunAgent(
      [] { return std::make_unique<Quorvel::CredentialProviderUICommand::CProcessIdAttachPolicy>(); });
}
