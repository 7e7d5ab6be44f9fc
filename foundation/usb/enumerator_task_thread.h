// The request and notification logic of the USB enumerator thread: rescans on request, folds
// requests that arrive during a scan into one more scan, and tells every subscribed window when
// the device list changed. The thread itself (its queue of requests) is supplied by the owner.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "foundation/usb/semaphore_value.h"
#include "foundation/usb/wnd_event.h"

namespace USB {

// Hands one enumerate request to the thread's queue (thread message 0x8001).
class IRequestPoster {
 public:
  virtual ~IRequestPoster() = default;
  virtual bool PostEnumerateRequest() = 0;
};

class CEnumeratorTaskThread : public WndEvent::CGenerator {
 public:
  static constexpr std::uint32_t kEnumerateRequest = 0x8001;  // WM_APP+1

  explicit CEnumeratorTaskThread(WndEvent::IWindowMessenger& messenger = WndEvent::DefaultWindowMessenger())
      : m_messenger(messenger) {}
  CEnumeratorTaskThread(const CEnumeratorTaskThread&) = delete;
  CEnumeratorTaskThread& operator=(const CEnumeratorTaskThread&) = delete;

  void SetRequestPoster(IRequestPoster* poster) { m_poster = poster; }

  // No duplicate test: a window subscribed twice is told twice.
  void AddReceiver(const WndEvent::CParam& receiver);
  // Removes the first entry equal in window, message and send flag.
  void RemoveReceiver(const WndEvent::CParam& receiver);
  // 1 when a scan is running (it will run once more) or the request was queued; else the
  // queue's failure, 0.
  int RequestEnumerate();
  // Serves one request on the thread that runs it; never throws.
  void OnEnumerateRequest() noexcept;

  bool IsBusy() const;

 protected:
  // One scan; answers whether the stored list changed. The stored list stays as it was when
  // the scan throws.
  virtual bool Scan() = 0;

 private:
  void DropDestroyedReceivers();
  void Notify();

  WndEvent::IWindowMessenger& m_messenger;
  IRequestPoster* m_poster = nullptr;

  // Receivers and the one being delivered to.
  std::mutex m_receiversLock;
  std::vector<WndEvent::CParam> m_receivers;
  std::optional<WndEvent::CParam> m_currentReceiver;

  // 1 while a request is being served; 1 when a request came during a scan. Each has its own
  // semaphore, so a request and the end of a scan can cross: both sides look again after their
  // last step (see RequestEnumerate and OnEnumerateRequest), and no request is lost.
  CSemaphoreValue<int> m_busy{0};
  CSemaphoreValue<int> m_again{0};
};

}  // namespace USB
