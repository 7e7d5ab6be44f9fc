#include "eventapi/library/event_client_thread.h"

namespace EventNotice {

namespace {

constexpr DWORD kStopTimeoutMs = 10000;

}  // namespace

CEventClientThread::CEventClientThread(std::string announceName, std::string queryName, HWND targetWindow,
                                       UINT targetMessage)
    : m_announceName(std::move(announceName)),
      m_queryName(std::move(queryName)),
      m_targetWindow(targetWindow),
      m_targetMessage(targetMessage) {}

CEventClientThread::~CEventClientThread() {
  if (m_thread != nullptr) CloseHandle(m_thread);
  if (m_queueReady != nullptr) CloseHandle(m_queueReady);
}

bool CEventClientThread::Start(HINSTANCE module) {
  m_module = module;
  m_queueReady = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (m_queueReady == nullptr) return false;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                          reinterpret_cast<LPCSTR>(&CEventClientThread::ThreadProc), &m_moduleReference)) {
    m_moduleReference = nullptr;
  }
  m_thread = CreateThread(nullptr, 0, &CEventClientThread::ThreadProc, this, CREATE_SUSPENDED, &m_threadId);
  if (m_thread == nullptr) {
    if (m_moduleReference != nullptr) FreeLibrary(m_moduleReference);
    m_moduleReference = nullptr;
    return false;
  }
  SetThreadPriority(m_thread, THREAD_PRIORITY_NORMAL);
  ResumeThread(m_thread);
  const HANDLE handles[2] = {m_queueReady, m_thread};
  WaitForMultipleObjects(2, handles, FALSE, kStopTimeoutMs);
  return true;
}

void CEventClientThread::Stop() {
  if (m_thread == nullptr) return;
  PostThreadMessageA(m_threadId, WM_QUIT, 0, 0);
  if (WaitForSingleObject(m_thread, kStopTimeoutMs) == WAIT_TIMEOUT) TerminateThread(m_thread, 0xFFFFFFFF);
}

void CEventClientThread::PostQuitWithoutWaiting() {
  if (m_thread != nullptr) PostThreadMessageA(m_threadId, WM_QUIT, 0, 0);
}

DWORD WINAPI CEventClientThread::ThreadProc(void* parameter) {
  auto* self = static_cast<CEventClientThread*>(parameter);
  const HMODULE moduleReference = self->m_moduleReference;
  DWORD result = 0;
  try {
    MSG msg;
    PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    SetEvent(self->m_queueReady);
    if (self->InitInstance()) {
      self->Run();
      self->ExitInstance();
    } else {
      result = 1;
    }
  } catch (...) {
    result = 1;
  }
  // The reference taken at start keeps this code mapped while the thread runs, even when
  // the client unloads the library without unregistering; it is dropped as the thread ends.
  if (moduleReference != nullptr) FreeLibraryAndExitThread(moduleReference, result);
  return result;
}

bool CEventClientThread::InitInstance() {
  auto* window = new CEventClientWnd(m_targetWindow, m_targetMessage);
  window->SetMessageNumbers(RegisterWindowMessageA(m_announceName.c_str()), RegisterWindowMessageA(m_queryName.c_str()));
  if (!window->HasLock()) {
    delete window;
    return false;
  }
  if (!window->Create(m_module)) {  // the window object is gone already
    CEventClientWnd::UnregisterWindowClass(m_module);
    return false;
  }
  m_window.store(window);
  window->BroadcastAnnounce();
  return true;
}

void CEventClientThread::Run() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    CEventClientWnd* window = m_window.load();
    if (window != nullptr && window->PreTranslateMessage(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void CEventClientThread::ExitInstance() {
  CEventClientWnd* window = m_window.exchange(nullptr);
  if (window != nullptr) DestroyWindow(window->Handle());  // the object deletes itself with it
  CEventClientWnd::UnregisterWindowClass(m_module);
}

}  // namespace EventNotice
