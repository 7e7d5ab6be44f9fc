// The dialog threads' events on their way to the logon UI's thread. A dialog thread's listener
// call only puts a copy of what it says into this queue and posts an empty wake-up to a window
// of the logon UI's thread, which then takes the events and acts on them there.
//
// Each source (the password dialog, the rescue dialog) is opened when the provider starts its
// thread and closed when the provider stops it or has seen it end: what a closed source says
// is dropped, and so is what it said before the close and is still queued. A new start opens
// the source under a new generation, so an event taken before a close can be told from one of
// the thread that followed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "productdata/protocol/input_password_value.h"

namespace CredentialProvider {

class CDialogEventQueue {
 public:
  enum class Source { kPasswordDialog, kRescueDialog };

  struct CEvent {
    Source source = Source::kPasswordDialog;
    std::uint32_t generation = 0;
    // The answer, sealed under a key of its own; none for the exit event.
    std::unique_ptr<Quorvel::CredentialProviderUICommand::CInputPasswordValue> value;
  };

  CDialogEventQueue() = default;
  CDialogEventQueue(const CDialogEventQueue&) = delete;
  CDialogEventQueue& operator=(const CDialogEventQueue&) = delete;

  // Logon UI thread: where wake-ups go (none: events are still queued, nobody is woken).
  void SetWakeUp(HWND window, UINT message) noexcept;
  // Logon UI thread, before the source's thread starts: takes its events from now on.
  void Open(Source source) noexcept;
  // Logon UI thread: drops everything of the source, queued or still to come.
  void Close(Source source) noexcept;
  // Logon UI thread: whether an event taken earlier is of the source's thread as it runs now.
  bool IsCurrent(const CEvent& event) const noexcept;
  // Logon UI thread: everything queued, oldest first.
  std::deque<CEvent> TakeAll() noexcept;

  // Dialog threads: false when the event was dropped.
  bool PushExit(Source source) noexcept;
  bool PushValue(Source source, const Quorvel::CredentialProviderUICommand::CInputPasswordValue& value) noexcept;

 private:
  struct CState {
    bool open = false;
    std::uint32_t generation = 0;
  };

  bool Push(CEvent event) noexcept;
  CState& StateOf(Source source) noexcept { return m_states[source == Source::kPasswordDialog ? 0 : 1]; }
  const CState& StateOf(Source source) const noexcept { return m_states[source == Source::kPasswordDialog ? 0 : 1]; }

  mutable std::mutex m_lock;
  CState m_states[2];
  HWND m_wakeWindow = nullptr;
  UINT m_wakeMessage = 0;
  std::deque<CEvent> m_events;
};

}  // namespace CredentialProvider
