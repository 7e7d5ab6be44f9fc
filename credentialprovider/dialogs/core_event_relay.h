// What the core holds of a dialog that listens to it. The core fires its events on the logon
// UI's thread while the dialog lives on a dialog thread of its own and may be going away at
// that very moment, so the core never holds the dialog itself: it holds this relay, which only
// posts a message to the dialog's window for each event and forgets the window when the
// dialog detaches it.
#pragma once

#include <windows.h>

#include <mutex>

#include "credentialprovider/core/core.h"
#include "foundation/object/object.h"

namespace CredentialProvider {

class CCoreEventRelayTarget : public virtual Object::IObject, public ICoreEventListener {
 public:
  // `usbChange` is posted for every key change, `disconnected` when the session was
  // disconnected.
  CCoreEventRelayTarget(HWND window, UINT usbChange, UINT disconnected) noexcept
      : m_window(window), m_usbChange(usbChange), m_disconnected(disconnected) {}

  // From now on no event reaches the window. Waits for an event being relayed, which only
  // posts; called on the dialog's thread while its window still exists.
  void Detach() noexcept;

  void OnMouseLButtonDownControlShift() override {}
  void OnUsbChange() override;
  void OnEnableChange(const int* enabled) override;

 private:
  void Post(UINT message) noexcept;

  std::mutex m_lock;
  HWND m_window;
  const UINT m_usbChange;
  const UINT m_disconnected;
};

using CCoreEventRelay = Object::CObjectWindowsImpl<CCoreEventRelayTarget>;

// A relay registered with the core for as long as it is held: Attach on the dialog's window
// once it exists, Detach while the window still exists (WM_DESTROY).
class CCoreEventSubscription {
 public:
  explicit CCoreEventSubscription(ICore& core) noexcept : m_core(core) {}
  ~CCoreEventSubscription() { Detach(); }
  CCoreEventSubscription(const CCoreEventSubscription&) = delete;
  CCoreEventSubscription& operator=(const CCoreEventSubscription&) = delete;

  void Attach(HWND window, UINT usbChange, UINT disconnected);
  void Detach() noexcept;

 private:
  ICore& m_core;
  Object::CObject<CCoreEventRelay> m_relay;
};

}  // namespace CredentialProvider
