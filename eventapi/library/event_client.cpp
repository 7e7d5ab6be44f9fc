#include "eventapi/library/event_client.h"

#include "eventapi/event_table.h"

namespace EventNotice {

bool CEventClient::Start(HWND targetWindow, UINT targetMessage) {
  if (m_thread) return true;
  auto thread = std::make_unique<CEventClientThread>(kAnnounceMessageName, kQueryMessageName, targetWindow, targetMessage);
  if (!thread->Start()) return false;
  m_thread = std::move(thread);
  return true;
}

void CEventClient::Stop() {
  if (!m_thread) return;
  m_thread->Stop();
  m_thread.reset();
}

void CEventClient::AbandonOnDetach() {
  if (!m_thread) return;
  if (m_thread->HasEnded()) {  // its start failed: nothing to wait for
    m_thread.reset();
    return;
  }
  m_thread->PostQuitWithoutWaiting();
  // The thread may still use its object: leave it rather than free it under its feet.
  (void)m_thread.release();
}

bool CEventClient::GetEventData(uint32_t id, int32_t& kind) {
  if (!m_thread) return false;
  CEventClientWnd* window = m_thread->Window();
  if (window == nullptr) return false;
  std::vector<uint8_t> payload;
  if (!window->TakeEvent(id, payload)) return false;
  int32_t read = 0;
  const bool ok = ReadEventKind(payload.data(), payload.size(), read);
  kind = read;
  return ok;
}

bool CZEPHEventClient::Register(HWND targetWindow, UINT targetMessage) {
  return m_client.Start(targetWindow, targetMessage);
}

}  // namespace EventNotice
