#include "credentialprovider/dialogs/agent_answer_queue.h"

#include <utility>

namespace CredentialProvider {

using Quorvel::CredentialProviderUICommand::CInputPasswordValue;

void CAgentAnswerQueue::Open(HWND wakeWindow, UINT wakeMessage) noexcept {
  std::lock_guard guard(m_lock);
  m_wakeWindow = wakeWindow;
  m_wakeMessage = wakeMessage;
  m_open = true;
}

void CAgentAnswerQueue::Close() noexcept {
  std::deque<CAnswer> dropped;
  {
    std::lock_guard guard(m_lock);
    m_open = false;
    m_wakeWindow = nullptr;
    dropped.swap(m_answers);
  }
}

bool CAgentAnswerQueue::Push(CAnswer answer) noexcept {
  std::lock_guard guard(m_lock);
  if (!m_open) return false;
  try {
    m_answers.push_back(std::move(answer));
  } catch (...) {
    return false;
  }
  ::PostMessageA(m_wakeWindow, m_wakeMessage, 0, 0);
  return true;
}

bool CAgentAnswerQueue::PushValue(const CInputPasswordValue& value) noexcept {
  try {
    return Push({std::make_unique<CInputPasswordValue>(Quorvel::CredentialProviderUICommand::ResealedCopy(value))});
  } catch (...) {
    return false;
  }
}

bool CAgentAnswerQueue::PushCancel() noexcept { return Push({}); }

std::deque<CAgentAnswerQueue::CAnswer> CAgentAnswerQueue::TakeAll() noexcept {
  std::lock_guard guard(m_lock);
  std::deque<CAnswer> taken;
  taken.swap(m_answers);
  return taken;
}

}  // namespace CredentialProvider
