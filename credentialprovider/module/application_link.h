// What the DLL's exports ask of the application object, which owns the provider's core and
// the mouse hook: whether something of the DLL still runs, and its exit when the DLL unloads.
// These two functions are the only place the exports reach it.
#pragma once

namespace CredentialProvider {

// True while a thread or a window of the DLL still exists; the DLL must then stay loaded.
bool ApplicationKeepsDllLoaded() noexcept;
// At FreeLibrary, under the loader lock, before the module terminates: the application
// object's ExitInstance.
void ApplicationExitInstance() noexcept;

}  // namespace CredentialProvider
