// Listener lists. Each event is a small class that knows which listener operation to call;
// firing it calls that operation on every listener in the order they were added.
#pragma once

#include <algorithm>
#include <list>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Event {

template <typename Listener>
class CEvent {
 public:
  virtual ~CEvent() = default;
  virtual void Call(Listener* listener) const = 0;
};

// Holds listeners it does not own, on one thread: it is not locked.
template <typename Listener>
class CEventTarget {
 public:
  CEventTarget() = default;
  CEventTarget(const CEventTarget&) = delete;
  CEventTarget& operator=(const CEventTarget&) = delete;
  virtual ~CEventTarget() { *m_alive = false; }

  // True when the listener is in the list afterwards (already there: nothing added); false
  // for a null listener.
  bool AddListener(Listener* listener) {
    if (listener == nullptr) return false;
    if (Contains(listener)) return true;
    Append(listener);
    return true;
  }

  // Appends without looking for the listener first; a null listener is not added.
  void AppendListener(Listener* listener) {
    if (listener != nullptr) Append(listener);
  }

  // Removes the first entry of the listener; false when it is not in the list.
  bool RemoveListener(Listener* listener) {
    const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end()) return false;
    m_listeners.erase(it);
    return true;
  }

  bool Contains(Listener* listener) const {
    return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
  }
  std::size_t ListenerCount() const noexcept { return m_listeners.size(); }

  // Calls the event on each listener of the list as it was when firing began, skipping any
  // that has been removed by the time its turn comes: a listener may remove itself or
  // another one, and none is called after its removal. Answers false when a listener
  // destroyed the target meanwhile; the caller must then not touch it any more.
  bool Fire(const CEvent<Listener>& event) {
    const std::vector<Listener*> snapshot(m_listeners.begin(), m_listeners.end());
    const std::shared_ptr<bool> alive = m_alive;
    for (Listener* listener : snapshot) {
      if (!Contains(listener)) continue;
      event.Call(listener);
      if (!*alive) return false;
    }
    return true;
  }

 private:
  void Append(Listener* listener) {
    if (m_listeners.size() >= m_listeners.max_size()) throw std::length_error("list too long");
    m_listeners.push_back(listener);
  }

  std::list<Listener*> m_listeners;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Event
