#include "eventapi/library/event_client_wnd.h"

#include <new>

namespace EventNotice {

namespace {

constexpr char kWindowClass[] = "HalcyraEventClientWnd";

bool RegisterWindowClass(HINSTANCE module, WNDPROC procedure) {
  WNDCLASSA windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = module;
  windowClass.lpszClassName = kWindowClass;
  return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

void CEventClientWnd::UnregisterWindowClass(HINSTANCE module) { UnregisterClassA(kWindowClass, module); }

CEventClientWnd::CEventClientWnd(HWND targetWindow, UINT targetMessage)
    : m_targetWindow(targetWindow), m_targetMessage(targetMessage) {}

bool CEventClientWnd::Create(HINSTANCE module) {
  if (!RegisterWindowClass(module, &CEventClientWnd::WindowProc)) {
    delete this;
    return false;
  }
  // Top-level, not message-only: broadcasts reach top-level windows only.
  const HWND hwnd = CreateWindowExA(0, kWindowClass, "", 0, -100, -100, 101, 101, nullptr, nullptr, module, this);
  if (hwnd == nullptr) {
    delete this;
    return false;
  }
  m_created = true;
  return true;
}

void CEventClientWnd::BroadcastAnnounce() const {
  DWORD recipients = BSM_APPLICATIONS;
  BroadcastSystemMessageA(BSF_POSTMESSAGE | BSF_IGNORECURRENTTASK, &recipients, m_announceMessage,
                          reinterpret_cast<WPARAM>(m_hwnd), 0);
}

bool CEventClientWnd::PreTranslateMessage(const MSG& msg) {
  // The query broadcast also reaches the thread's other top-level windows (its input-method
  // window); answering each of them would announce this window twice and double every event.
  if (msg.hwnd != m_hwnd || msg.message != m_queryMessage || m_queryMessage == 0) return false;
  BroadcastAnnounce();
  return true;
}

bool CEventClientWnd::TakeEvent(uint32_t id, std::vector<uint8_t>& payload) {
  Framework::CScopeLock hold(m_lock);
  return m_table.Take(id, payload);
}

LRESULT CEventClientWnd::OnCopyData(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // Any process on the desktop can send this; a missing or empty block is kept as an empty
  // payload, which the fetch answers with FALSE.
  std::vector<uint8_t> payload;
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (data != nullptr && data->lpData != nullptr && data->cbData != 0) {
    const auto* bytes = static_cast<const uint8_t*>(data->lpData);
    payload.assign(bytes, bytes + data->cbData);
  }
  uint32_t id = 0;
  {
    Framework::CScopeLock hold(m_lock);
    id = m_table.Insert(std::move(payload));
  }
  PostMessageA(m_targetWindow, m_targetMessage, id, 0);
  return DefWindowProcA(hwnd, WM_COPYDATA, wParam, lParam);
}

LRESULT CALLBACK CEventClientWnd::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<CEventClientWnd*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    self->m_hwnd = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<CEventClientWnd*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
  try {
    if (message == WM_COPYDATA) return self->OnCopyData(hwnd, wParam, lParam);
  } catch (...) {
    // Out of memory while copying an event: the event is dropped, the window lives on.
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    // A creation that failed half-way is cleaned up by Create itself.
    if (self->m_created) delete self;
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace EventNotice
