// The session agents' answers on their way from the provider's pipe-server thread to the
// password dialog's thread.
//
// The server thread only queues an answer and posts an empty wake-up to a message-only window
// of the dialog's thread. Nothing that matters travels in the message: any process on the
// desktop can post one, and a window message, unlike a thread message, still arrives while a
// message box or the system menu runs its own loop on the dialog's thread.
#pragma once

#include <windows.h>

#include <deque>
#include <memory>
#include <mutex>

#include "productdata/protocol/input_password_value.h"

namespace CredentialProvider {

class CAgentAnswerQueue {
 public:
  // One answer: an agent's typed password, or none for an agent's cancellation.
  struct CAnswer {
    std::unique_ptr<Quorvel::CredentialProviderUICommand::CInputPasswordValue> value;
  };

  CAgentAnswerQueue() = default;
  CAgentAnswerQueue(const CAgentAnswerQueue&) = delete;
  CAgentAnswerQueue& operator=(const CAgentAnswerQueue&) = delete;

  // Takes answers from now on and posts `wakeMessage` to `wakeWindow` for each.
  void Open(HWND wakeWindow, UINT wakeMessage) noexcept;
  // Takes no answer any more and drops those still queued; their passwords are wiped.
  void Close() noexcept;

  // From the server thread. The password is sealed again into a buffer of the queue's own, so
  // that no cipher object is ever used by two threads. False when the answer was dropped.
  bool PushValue(const Quorvel::CredentialProviderUICommand::CInputPasswordValue& value) noexcept;
  bool PushCancel() noexcept;

  // Everything queued so far, oldest first.
  std::deque<CAnswer> TakeAll() noexcept;

 private:
  bool Push(CAnswer answer) noexcept;

  std::mutex m_lock;
  bool m_open = false;
  HWND m_wakeWindow = nullptr;
  UINT m_wakeMessage = 0;
  std::deque<CAnswer> m_answers;
};

}  // namespace CredentialProvider
