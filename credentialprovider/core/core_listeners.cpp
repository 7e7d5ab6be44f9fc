#include "credentialprovider/core/core_listeners.h"

#include <algorithm>

#include "framework/scope_exit.h"

namespace CredentialProvider {

namespace {

template <class List>
bool Holds(const List& list, ICoreEventListener* listener) {
  return std::find(list.begin(), list.end(), listener) != list.end();
}

}  // namespace

void CCoreListeners::Open() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_open = true;
}

bool CCoreListeners::Add(ICoreEventListener* listener) {
  if (listener == nullptr) return false;
  std::lock_guard<std::mutex> guard(m_lock);
  if (!m_open && !OnOwnerThread()) return false;
  if (!Holds(m_listeners, listener)) m_listeners.push_back(listener);
  return true;
}

bool CCoreListeners::Remove(ICoreEventListener* listener) {
  std::unique_lock<std::mutex> guard(m_lock);
  const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
  if (it != m_listeners.end()) m_listeners.erase(it);
  // On the owner thread a listener may remove itself from inside its own call; waiting there
  // would wait for ourselves, and the firing loop skips it from now on anyway.
  if (!OnOwnerThread()) m_callEnded.wait(guard, [&] { return !Holds(m_inCall, listener); });
  return m_listeners.empty();
}

bool CCoreListeners::Close(bool onlyWhenEmpty) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (onlyWhenEmpty && !m_listeners.empty()) return false;
  m_listeners.clear();
  m_open = false;
  return true;
}

bool CCoreListeners::IsEmpty() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_listeners.empty();
}

void CCoreListeners::Fire(const Event::CEvent<ICoreEventListener>& event) {
  std::vector<ICoreEventListener*> snapshot;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    snapshot = m_listeners;
  }
  for (ICoreEventListener* listener : snapshot) {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      if (!Holds(m_listeners, listener)) continue;
      m_inCall.push_back(listener);
    }
    const auto callEnded = Framework::ScopeExit([&]() noexcept {
      {
        std::lock_guard<std::mutex> guard(m_lock);
        m_inCall.erase(std::find(m_inCall.begin(), m_inCall.end(), listener));
      }
      m_callEnded.notify_all();
    });
    event.Call(listener);
  }
}

}  // namespace CredentialProvider
