#include "credentialprovider/provider/dialog_event_queue.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace CredentialProvider {

using Quorvel::CredentialProviderUICommand::CInputPasswordValue;

void CDialogEventQueue::SetWakeUp(HWND window, UINT message) noexcept {
  std::lock_guard guard(m_lock);
  m_wakeWindow = window;
  m_wakeMessage = message;
}

void CDialogEventQueue::Open(Source source) noexcept {
  std::lock_guard guard(m_lock);
  CState& state = StateOf(source);
  state.open = true;
  ++state.generation;
}

void CDialogEventQueue::Close(Source source) noexcept {
  std::deque<CEvent> dropped;  // their passwords are wiped outside the lock
  std::lock_guard guard(m_lock);
  StateOf(source).open = false;
  const auto ofSource = std::stable_partition(m_events.begin(), m_events.end(),
                                              [source](const CEvent& event) { return event.source != source; });
  std::move(ofSource, m_events.end(), std::back_inserter(dropped));
  m_events.erase(ofSource, m_events.end());
}

bool CDialogEventQueue::IsCurrent(const CEvent& event) const noexcept {
  std::lock_guard guard(m_lock);
  const CState& state = StateOf(event.source);
  return state.open && state.generation == event.generation;
}

std::deque<CDialogEventQueue::CEvent> CDialogEventQueue::TakeAll() noexcept {
  std::lock_guard guard(m_lock);
  std::deque<CEvent> taken;
  taken.swap(m_events);
  return taken;
}

bool CDialogEventQueue::PushExit(Source source) noexcept {
  CEvent event;
  event.source = source;
  return Push(std::move(event));
}

bool CDialogEventQueue::PushValue(Source source, const CInputPasswordValue& value) noexcept {
  try {
    CEvent event;
    event.source = source;
    event.value = std::make_unique<CInputPasswordValue>(Quorvel::CredentialProviderUICommand::ResealedCopy(value));
    return Push(std::move(event));
  } catch (...) {
    return false;
  }
}

bool CDialogEventQueue::Push(CEvent event) noexcept {
  std::lock_guard guard(m_lock);
  const CState& state = StateOf(event.source);
  if (!state.open) return false;
  event.generation = state.generation;
  try {
    m_events.push_back(std::move(event));
  } catch (...) {
    return false;
  }
  if (m_wakeWindow != nullptr) ::PostMessageA(m_wakeWindow, m_wakeMessage, 0, 0);
  return true;
}

}  // namespace CredentialProvider
