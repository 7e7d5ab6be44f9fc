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

bool CEventClientThread::Start(HINSTANCE module) {
  m_module = module;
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
  if (!window->Create(m_module)) {  // the window object is gone already
    CEventClientWnd::UnregisterWindowClass(m_module);
    return false;
  }
  m_window.store(window);
  window->BroadcastAnnounce();
  return true;
}

bool CEventClientThread::PreTranslateMessage(MSG& msg) {
  CEventClientWnd* window = m_window.load();
  if (window != nullptr && window->PreTranslateMessage(msg)) return true;
  return CUIThread::PreTranslateMessage(msg);
}

int CEventClientThread::ExitInstance() {
  CEventClientWnd* window = m_window.exchange(nullptr);
  if (window != nullptr) DestroyWindow(window->Handle());  // the object deletes itself with it
  CEventClientWnd::UnregisterWindowClass(m_module);
  return CUIThread::ExitInstance();
}

}  // namespace EventNotice
