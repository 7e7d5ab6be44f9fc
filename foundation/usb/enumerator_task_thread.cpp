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

bool CEnumeratorTaskThread::IsBusy() const { return m_busy.Get() == 1; }

int CEnumeratorTaskThread::RequestEnumerate() {
  if (m_busy.Get() == 1) {
    m_again.Set(1);
    // Still busy: the running scan sees again and scans once more. A scan that ended between
    // the two steps may not have seen it, so this request goes to the queue after all.
    if (m_busy.Get() == 1) {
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
    if (m_busy.Get() == 1) {
      // Served by the scan already running on another thread (the first scan runs on the thread
      // that starts this one), which now runs once more.
      m_again.Set(1);
      return;
    }
    m_busy.Set(1);
    do {
      m_again.Set(0);
      if (Scan()) {
        Notify();
      }
    } while (m_again.Get() == 1);
    m_busy.Set(0);
    // A request that came between the last look at again and busy going back to 0 found the
    // scan still busy and left it to this one.
    if (m_again.Get() == 1) {
      m_again.Set(0);
      if (m_poster != nullptr) m_poster->PostEnumerateRequest();
    }
  } catch (...) {
    // Out of memory in a scan: the stored list is as it was, and the next request must run.
    // A request that came while the failed scan ran was folded into it and would be lost with
    // it, so it goes back to the queue; a scan that keeps failing does not spin, since only a
    // new request re-queues.
    const bool again = m_again.Get() == 1;
    m_busy.Set(0);
    m_again.Set(0);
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
