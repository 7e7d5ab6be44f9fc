// The DLL's application object: it owns the process's one core and the global mouse hook that
// watches for the Ctrl+Shift+click gesture. The DLL keeps one as a static object and calls it
// from its provider objects, from DllCanUnloadNow and from DllMain.
#pragma once

#include <windows.h>

#include <atomic>

#include "credentialprovider/core/core.h"
#include "framework/hook_handle.h"

namespace CredentialProvider {

class CCredentialProviderApp {
 public:
  // The tile's bitmap resource in the DLL.
  static constexpr WORD kTileBitmap = 200;

  CCredentialProviderApp() = default;
  CCredentialProviderApp(const CCredentialProviderApp&) = delete;
  CCredentialProviderApp& operator=(const CCredentialProviderApp&) = delete;

  // 1 when the core exists, made and initialised now if it did not; 0 when that failed. A core
  // whose initialisation failed is let go, so the next provider tries again.
  int CreateCore() noexcept;
  // The core, or none before CreateCore succeeded. The owner thread's; the holder keeps the
  // reference.
  ICore* Core() const noexcept { return m_core.Get(); }

  // Sets the global mouse hook once; 1 when it is set.
  int InstallMouseHook() noexcept;

  // The tile's bitmap from the DLL's resources; a failure (never S_OK) without one.
  HRESULT LoadTileBitmap(HBITMAP* bitmap) const noexcept;

  // From DllMain when the DLL goes: unhooks and lets go of the core, without waiting for any
  // thread. At process exit (processExit) nothing runs any more and nothing is done.
  void ExitInstance(bool processExit) noexcept;

  // Whether a window or a thread of the core still exists, so that the DLL must stay. Any
  // thread.
  bool CoreHoldsWindowsOrThreads() const noexcept;

 private:
  static LRESULT CALLBACK MouseHookProc(int code, WPARAM wParam, LPARAM lParam);
  void DestroyCore() noexcept;

  Object::CObject<ICore> m_core;
  std::atomic<ICore*> m_publishedCore{nullptr};  // m_core for other threads
  Framework::CHookHandle m_mouseHook;
};

}  // namespace CredentialProvider
