#include "credentialprovider/app/credential_provider_app.h"

#include <utility>

#include "credentialprovider/core/core_gesture.h"
#include "credentialprovider/core/core_impl.h"
#include "credentialprovider/platform/platform.h"
#include "framework/module.h"

namespace CredentialProvider {

namespace {

// The hook procedure runs on whatever thread took the click; it reads only this.
std::atomic<HHOOK> g_mouseHook{nullptr};

}  // namespace

int CCredentialProviderApp::CreateCore() noexcept {
  if (m_core) return 1;
  try {
    Object::CObject<ICore> core(new CCoreImpl());
    try {
      core->Initialize();
    } catch (...) {
      try {
        core->Finalize();
      } catch (...) {
      }
      return 0;  // released here; the next provider makes a new one
    }
    m_core = std::move(core);
    m_publishedCore.store(m_core.Get());
    return 1;
  } catch (...) {
    return 0;
  }
}

int CCredentialProviderApp::InstallMouseHook() noexcept {
  if (!m_mouseHook) {
    // Thread 0: the hook runs on every thread of the desktop that takes a click, the
    // provider's own dialogs included.
    m_mouseHook.Reset(Platform().windowHooks->SetHook(WH_MOUSE, &CCredentialProviderApp::MouseHookProc,
                                                      Framework::CurrentModule(), 0));
    g_mouseHook.store(m_mouseHook.Get());
  }
  return m_mouseHook ? 1 : 0;
}

LRESULT CALLBACK CCredentialProviderApp::MouseHookProc(int code, WPARAM wParam, LPARAM lParam) {
  const HHOOK hook = g_mouseHook.load();
  if (code < 0) return ::CallNextHookEx(hook, code, wParam, lParam);
  // Never swallows the click: it only looks, and posts to the core when it sees the gesture.
  Gesture::PostIfGesture(wParam, lParam);
  return ::CallNextHookEx(hook, code, wParam, lParam);
}

HRESULT CCredentialProviderApp::LoadTileBitmap(HBITMAP* bitmap) const noexcept {
  if (bitmap == nullptr) return E_POINTER;
  *bitmap = ::LoadBitmapA(Framework::CurrentModule(), MAKEINTRESOURCEA(kTileBitmap));
  if (*bitmap != nullptr) return S_OK;
  const DWORD error = ::GetLastError();
  return error != ERROR_SUCCESS ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

void CCredentialProviderApp::ExitInstance(bool processExit) noexcept {
  if (processExit) {
    // The other threads are gone or frozen, and so is what they held: neither the hook nor the
    // core may be touched, not even by the destructors that follow.
    (void)m_mouseHook.Release();
    m_publishedCore.store(nullptr);
    (void)m_core.Detach();
    return;
  }
  g_mouseHook.store(nullptr);
  m_mouseHook.Reset();
  DestroyCore();
}

void CCredentialProviderApp::DestroyCore() noexcept {
  m_publishedCore.store(nullptr);
  if (!m_core) return;
  try {
    m_core->Finalize();
  } catch (...) {
  }
  m_core.Reset();
}

bool CCredentialProviderApp::CoreHoldsWindowsOrThreads() const noexcept {
  ICore* const core = m_publishedCore.load();
  return core != nullptr && core->HoldsWindowsOrThreads();
}

}  // namespace CredentialProvider
