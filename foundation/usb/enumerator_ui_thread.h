// The enumerator thread as the product starts it: a user-interface thread whose only work is
// thread message 0x8001, around the product's enumerator thread logic.
#pragma once

#include <memory>

#include "foundation/usb/quorvel_enumerator_thread.h"
#include "framework/ui_thread.h"

namespace Quorvel::USB {

class CEnumeratorUIThread final : public Framework::CUIThread, private ::USB::IRequestPoster {
 public:
  explicit CEnumeratorUIThread(::USB::IDeviceIo& io = ::USB::DefaultDeviceIo(),
                               WndEvent::IWindowMessenger& messenger = WndEvent::DefaultWindowMessenger());
  // The thread runs this object's handlers for as long as it lives, so an owner that lets go
  // without QuitThreadAndWait (an early return, an exception) must not leave it running.
  ~CEnumeratorUIThread() override;

  CEnumeratorThread& Task() { return m_task; }
  void AddReceiver(const WndEvent::CParam& receiver) { m_task.AddReceiver(receiver); }
  void RemoveReceiver(const WndEvent::CParam& receiver) { m_task.RemoveReceiver(receiver); }
  int RequestEnumerate() { return m_task.RequestEnumerate(); }
  // A copy of the present devices.
  std::vector<::USB::CEnumeratorData> GetDeviceList() { return m_task.GetDeviceList(); }

 private:
  bool PostEnumerateRequest() override;

  CEnumeratorThread m_task;
};

// Starts the thread and runs the first scan on the caller's thread, so that the list is filled
// when this returns; nullptr when the thread cannot start. End it with QuitThreadAndWait.
std::unique_ptr<CEnumeratorUIThread> StartEnumeratorTaskThread(
    ::USB::IDeviceIo& io = ::USB::DefaultDeviceIo(),
    WndEvent::IWindowMessenger& messenger = WndEvent::DefaultWindowMessenger());

// Posts WM_QUIT, waits at most 10000 ms, else terminates the thread. True when it ended in time.
bool QuitThreadAndWait(CEnumeratorUIThread& thread);

}  // namespace Quorvel::USB
