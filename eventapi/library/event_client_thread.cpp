#include "eventapi/library/event_client_thread.h"

#include <utility>

namespace EventNotice {

namespace {

constexpr DWORD kStopTimeoutMs = 10000;
// Any address inside this library names it.
const char kInThisLibrary = 0;

}  // namespace

CEventClientThread::CEventClientThread(std::string announceName, std::string queryName, HWND targetWindow,
                                       UINT targetMessage)
    : m_announceName(std::move(announceName)),
      m_queryName(std::move(queryName)),
      m_targetWindow(targetWindow),
      m_targetMessage(targetMessage) {}

bool CEventClientThread::Start() {
  // A client may unload the library without unregistering; its code must stay mapped for as
  // long as this thread runs it.
  HoldModuleWhileRunning(&kInThisLibrary);
  return CUIThread::Start(THREAD_PRIORITY_NORMAL);
}

void CEventClientThread::Stop() {
  if (ThreadHandle() != nullptr) Framework::QuitThreadAndWait(*this, kStopTimeoutMs);
}

void CEventClientThread::PostQuitWithoutWaiting() { PostThreadMessage(WM_QUIT, 0, 0); }

bool CEventClientThread::InitInstance() {
  // The window's lock is made with it; a failure to make it ends the thread here.
  auto* window = new CEventClientWnd(m_targetWindow, m_targetMessage);
  window->SetMessageNumbers(RegisterWindowMessageA(m_announceName.c_str()), RegisterWindowMessageA(m_queryName.c_str()));
  if (!window->Create()) {
    delete window;
    // The class outlives an unloaded library otherwise, with a window procedure that points
    // into the old mapping.
    Framework::UnregisterWindowClasses();
    return false;
  }
  m_window.store(window);
  window->BroadcastAnnounce();
  return true;
}

int CEventClientThread::ExitInstance() {
  CEventClientWnd* window = m_window.exchange(nullptr);
  if (window != nullptr) window->DestroyWindow();  // the object deletes itself with it
  Framework::UnregisterWindowClasses();
  return CUIThread::ExitInstance();
}

}  // namespace EventNotice
