// TarnixUI.exe: the session agent. The service starts it in every session; it reads no command
// line, and only a provider running as LocalSystem may attach it.
#include <windows.h>

#include "sessionagent/agent_app.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return CredentialProviderUI::RunAgent(); }
