#include "foundation/usb/enumerator_ui_thread.h"

namespace Quorvel::USB {

CEnumeratorUIThread::CEnumeratorUIThread(::USB::IDeviceIo& io, WndEvent::IWindowMessenger& messenger)
    : m_task(io, messenger) {
  m_task.SetRequestPoster(this);
  SetThreadMessageHandler(::USB::CEnumeratorTaskThread::kEnumerateRequest,
                          [this](WPARAM, LPARAM) { m_task.OnEnumerateRequest(); });
}

CEnumeratorUIThread::~CEnumeratorUIThread() {
  if (IsRunning()) {
    QuitThreadAndWait(*this);
  }
}

bool CEnumeratorUIThread::PostEnumerateRequest() {
  return PostThreadMessage(::USB::CEnumeratorTaskThread::kEnumerateRequest, 0, 0);
}

std::unique_ptr<CEnumeratorUIThread> StartEnumeratorTaskThread(::USB::IDeviceIo& io,
                                                               WndEvent::IWindowMessenger& messenger) {
  try {
    auto thread = std::make_unique<CEnumeratorUIThread>(io, messenger);
    if (!thread->Start(THREAD_PRIORITY_NORMAL)) {
      return nullptr;
    }
    thread->Task().OnEnumerateRequest();
    return thread;
  } catch (...) {
    return nullptr;
  }
}

bool QuitThreadAndWait(CEnumeratorUIThread& thread) { return Framework::QuitThreadAndWait(thread, 10000); }

}  // namespace Quorvel::USB
