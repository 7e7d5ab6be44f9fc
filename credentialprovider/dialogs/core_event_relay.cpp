#include "credentialprovider/dialogs/core_event_relay.h"

namespace CredentialProvider {

void CCoreEventRelayTarget::Detach() noexcept {
  std::lock_guard guard(m_lock);
  m_window = nullptr;
}

void CCoreEventRelayTarget::Post(UINT message) noexcept {
  std::lock_guard guard(m_lock);
  if (m_window != nullptr) ::PostMessageA(m_window, message, 0, 0);
}

void CCoreEventRelayTarget::OnUsbChange() { Post(m_usbChange); }

void CCoreEventRelayTarget::OnEnableChange(const int* enabled) {
  // The dialog ends itself on its own thread; ending it from here would touch a window of
  // another thread that may already be gone.
  if (enabled != nullptr && *enabled == 0) Post(m_disconnected);
}

void CCoreEventSubscription::Attach(HWND window, UINT usbChange, UINT disconnected) {
  Detach();
  m_relay.Create<CCoreEventRelay>(window, usbChange, disconnected);
  m_core.AddEventListener(m_relay.Get());
}

void CCoreEventSubscription::Detach() noexcept {
  if (!m_relay) return;
  m_relay->Detach();
  try {
    m_core.RemoveEventListener(m_relay.Get());
  } catch (...) {
  }
  m_relay.Reset();
}

}  // namespace CredentialProvider
