// The core's listeners: the provider objects on the logon UI's thread and the authentication
// dialog on its own thread. Every event is fired on the owner thread (the one that made the
// core); any thread may add or remove.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "credentialprovider/core/core.h"
#include "foundation/event/event_target.h"

namespace CredentialProvider {

class CCoreListeners {
 public:
  explicit CCoreListeners(DWORD ownerThread) noexcept : m_ownerThread(ownerThread) {}
  CCoreListeners(const CCoreListeners&) = delete;
  CCoreListeners& operator=(const CCoreListeners&) = delete;

  DWORD OwnerThread() const noexcept { return m_ownerThread; }
  bool OnOwnerThread() const noexcept { return ::GetCurrentThreadId() == m_ownerThread; }

  // While open, other threads may add (the owner opens it once key watching runs).
  void Open();
  // Adds a listener that is not in the list yet; a listener is held once. False for a null one,
  // and off the owner thread while the list is closed.
  bool Add(ICoreEventListener* listener);
  // Removes the listener; answers whether the list is empty afterwards. Off the owner thread it
  // returns only once the owner thread is not inside a call of that listener, so the caller may
  // destroy the listener at once.
  bool Remove(ICoreEventListener* listener);
  // Empties and closes the list; with onlyWhenEmpty only when nobody was added meanwhile.
  // Answers whether it closed.
  bool Close(bool onlyWhenEmpty);
  bool IsEmpty() const;

  // Owner thread: calls the event on each listener of the list as it was when firing began,
  // skipping any removed by the time its turn comes.
  void Fire(const Event::CEvent<ICoreEventListener>& event);

 private:
  const DWORD m_ownerThread;
  mutable std::mutex m_lock;
  std::condition_variable m_callEnded;
  std::vector<ICoreEventListener*> m_listeners;  // in order of addition
  std::vector<ICoreEventListener*> m_inCall;     // listeners the owner thread is calling now
  bool m_open = false;
};

}  // namespace CredentialProvider
