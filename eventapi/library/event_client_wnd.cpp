#include "eventapi/library/event_client_wnd.h"

#include <string>

namespace EventNotice {

CEventClientWnd::CEventClientWnd(HWND targetWindow, UINT targetMessage)
    : m_targetWindow(targetWindow), m_targetMessage(targetMessage) {}

bool CEventClientWnd::Create() {
  const std::string windowClass = Framework::RegisterWindowClass(CS_HREDRAW | CS_VREDRAW);
  if (windowClass.empty()) return false;
  // Top-level, not message-only: broadcasts reach top-level windows only.
  return CreateEx(0, windowClass.c_str(), "", 0, RECT{-100, -100, 1, 1}, nullptr, 0);
}

void CEventClientWnd::BroadcastAnnounce() const {
  DWORD recipients = BSM_APPLICATIONS;
  BroadcastSystemMessageA(BSF_POSTMESSAGE | BSF_IGNORECURRENTTASK, &recipients, m_announceMessage,
                          reinterpret_cast<WPARAM>(Handle()), 0);
}

bool CEventClientWnd::PreTranslateMessage(MSG& msg) {
  // The query broadcast also reaches the thread's other top-level windows (its input-method
  // window); answering each of them would announce this window twice and double every event.
  if (msg.hwnd != Handle() || msg.message != m_queryMessage || m_queryMessage == 0) return false;
  BroadcastAnnounce();
  return true;
}

bool CEventClientWnd::TakeEvent(uint32_t id, std::vector<uint8_t>& payload) {
  Framework::CScopeLock hold(m_lock);
  return m_table.Take(id, payload);
}

bool CEventClientWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message != WM_COPYDATA) return false;
  // Out of memory while copying an event: the window's base drops the event and the window
  // lives on.
  result = OnCopyData(wParam, lParam);
  return true;
}

LRESULT CEventClientWnd::OnCopyData(WPARAM wParam, LPARAM lParam) {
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
  ::PostMessageA(m_targetWindow, m_targetMessage, id, 0);
  return DefaultProc(WM_COPYDATA, wParam, lParam);
}

}  // namespace EventNotice
