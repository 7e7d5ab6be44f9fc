#include "foundation/usb/enumerator_task_thread.h"

#include <algorithm>

namespace USB {

void CEnumeratorTaskThread::AddReceiver(const WndEvent::CParam& receiver) {
  std::lock_guard<std::mutex> lock(m_receiversLock);
  m_receivers.push_back(receiver);
}

void CEnumeratorTaskThread::RemoveReceiver(const WndEvent::CParam& receiver) {
  std::lock_guard<std::mutex> lock(m_receiversLock);
  const auto it = std::find(m_receivers.begin(), m_receivers.end(), receiver);
  if (it != m_receivers.end()) {
    m_receivers.erase(it);
  }
}

bool CEnumeratorTaskThread::IsBusy() const {
  std::lock_guard<std::mutex> lock(m_stateLock);
  return m_busy;
}

int CEnumeratorTaskThread::RequestEnumerate() {
  {
    std::lock_guard<std::mutex> lock(m_stateLock);
    if (m_busy) {
      m_again = true;
      return 1;
    }
  }
  return m_poster != nullptr && m_poster->PostEnumerateRequest() ? 1 : 0;
}

void CEnumeratorTaskThread::DropDestroyedReceivers() {
  std::lock_guard<std::mutex> lock(m_receiversLock);
  m_receivers.erase(std::remove_if(m_receivers.begin(), m_receivers.end(),
                                   [this](const WndEvent::CParam& r) { return !m_messenger.IsWindow(r.window); }),
                    m_receivers.end());
}

void CEnumeratorTaskThread::OnEnumerateRequest() noexcept {
  try {
    DropDestroyedReceivers();
    {
      std::lock_guard<std::mutex> lock(m_stateLock);
      if (m_busy) {
        // Served by the scan already running, which now runs once more.
        m_again = true;
        return;
      }
      m_busy = true;
    }
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(m_stateLock);
        m_again = false;
      }
      if (Scan()) {
        Notify();
      }
      std::lock_guard<std::mutex> lock(m_stateLock);
      if (!m_again) {
        m_busy = false;
        return;
      }
    }
  } catch (...) {
    // Out of memory in a scan: the stored list is as it was, and the next request must run.
    // A request that came while the failed scan ran was folded into it and would be lost with
    // it, so it goes back to the queue; a scan that keeps failing does not spin, since only a
    // new request re-queues.
    bool again = false;
    {
      std::lock_guard<std::mutex> lock(m_stateLock);
      m_busy = false;
      again = m_again;
      m_again = false;
    }
    if (again && m_poster != nullptr) {
      try {
        m_poster->PostEnumerateRequest();
      } catch (...) {
      }
    }
  }
}

void CEnumeratorTaskThread::Notify() {
  // Delivery happens without any lock held: a window told by a sent message may call back into
  // this thread object (unsubscribe, read the list) from its handler.
  std::vector<WndEvent::CParam> receivers;
  {
    std::lock_guard<std::mutex> lock(m_receiversLock);
    receivers = m_receivers;
  }
  for (const WndEvent::CParam& receiver : receivers) {
    {
      std::lock_guard<std::mutex> lock(m_receiversLock);
      const bool subscribed = std::find(m_receivers.begin(), m_receivers.end(), receiver) != m_receivers.end();
      if (!subscribed || !m_messenger.IsWindow(receiver.window)) {
        continue;
      }
      m_currentReceiver = receiver;
    }
    if (receiver.sendFlag == WndEvent::CParam::kSend) {
      m_messenger.Send(receiver.window, receiver.message);
    } else {
      m_messenger.Post(receiver.window, receiver.message);
    }
    std::lock_guard<std::mutex> lock(m_receiversLock);
    m_currentReceiver.reset();
  }
}

}  // namespace USB
