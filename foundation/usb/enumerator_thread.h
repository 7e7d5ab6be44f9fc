// The enumerator thread's scan: a fresh walk each time, compared record by record with the list
// it holds.
#pragma once

#include <algorithm>
#include <mutex>
#include <utility>

#include "foundation/usb/device_io.h"
#include "foundation/usb/enumerator_task_thread.h"

namespace USB {

template <class TEnumerator, class TList>
class CEnumeratorThread : public CEnumeratorTaskThread {
 public:
  explicit CEnumeratorThread(IDeviceIo& io = DefaultDeviceIo(),
                             WndEvent::IWindowMessenger& messenger = WndEvent::DefaultWindowMessenger())
      : CEnumeratorTaskThread(messenger), m_io(io) {}

  // A copy of the present devices, taken under the device-list lock.
  TList GetDeviceList() {
    std::lock_guard<std::mutex> lock(m_listLock);
    return m_list;
  }

 protected:
  bool Scan() override {
    TList fresh;
    TEnumerator enumerator(&fresh, m_io);
    enumerator.Enumerate();
    std::lock_guard<std::mutex> lock(m_listLock);
    // The same devices in another order count as a change.
    if (fresh.size() == m_list.size() && std::equal(fresh.begin(), fresh.end(), m_list.begin())) {
      return false;
    }
    m_list = std::move(fresh);
    return true;
  }

 private:
  IDeviceIo& m_io;
  std::mutex m_listLock;
  TList m_list;
};

}  // namespace USB
