#include "eventapi/library/event_client_thread.h"

namespace EventNotice {

namespace {

constexpr DWORD kStopTimeoutMs = 10000;

}  // namespace

CEventClientThread::CEventClientThread(std::string announceName, std::string queryName, HWND targetWindow,
                                       UINT targetMessage)
    : announceName_(std::move(announceName)),
      queryName_(std::move(queryName)),
      targetWindow_(targetWindow),
      targetMessage_(targetMessage) {}

CEventClientThread::~CEventClientThread() {
  if (thread_ != nullptr) CloseHandle(thread_);
  if (queueReady_ != nullptr) CloseHandle(queueReady_);
}

bool CEventClientThread::Start(HINSTANCE module) {
  module_ = module;
  queueReady_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (queueReady_ == nullptr) return false;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                          reinterpret_cast<LPCSTR>(&CEventClientThread::ThreadProc), &moduleReference_)) {
    moduleReference_ = nullptr;
  }
  thread_ = CreateThread(nullptr, 0, &CEventClientThread::ThreadProc, this, CREATE_SUSPENDED, &threadId_);
  if (thread_ == nullptr) {
    if (moduleReference_ != nullptr) FreeLibrary(moduleReference_);
    moduleReference_ = nullptr;
    return false;
  }
  SetThreadPriority(thread_, THREAD_PRIORITY_NORMAL);
  ResumeThread(thread_);
  const HANDLE handles[2] = {queueReady_, thread_};
  WaitForMultipleObjects(2, handles, FALSE, kStopTimeoutMs);
  return true;
}

void CEventClientThread::Stop() {
  if (thread_ == nullptr) return;
  PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
  if (WaitForSingleObject(thread_, kStopTimeoutMs) == WAIT_TIMEOUT) TerminateThread(thread_, 0xFFFFFFFF);
}

void CEventClientThread::PostQuitWithoutWaiting() {
  if (thread_ != nullptr) PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
}

DWORD WINAPI CEventClientThread::ThreadProc(void* parameter) {
  auto* self = static_cast<CEventClientThread*>(parameter);
  const HMODULE moduleReference = self->moduleReference_;
  DWORD result = 0;
  try {
    MSG msg;
    PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    SetEvent(self->queueReady_);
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
  auto* window = new CEventClientWnd(targetWindow_, targetMessage_);
  window->SetMessageNumbers(RegisterWindowMessageA(announceName_.c_str()), RegisterWindowMessageA(queryName_.c_str()));
  if (!window->HasLock()) {
    delete window;
    return false;
  }
  if (!window->Create(module_)) {  // the window object is gone already
    CEventClientWnd::UnregisterWindowClass(module_);
    return false;
  }
  window_.store(window);
  window->BroadcastAnnounce();
  return true;
}

void CEventClientThread::Run() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    CEventClientWnd* window = window_.load();
    if (window != nullptr && window->PreTranslateMessage(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void CEventClientThread::ExitInstance() {
  CEventClientWnd* window = window_.exchange(nullptr);
  if (window != nullptr) DestroyWindow(window->Handle());  // the object deletes itself with it
  CEventClientWnd::UnregisterWindowClass(module_);
}

}  // namespace EventNotice
