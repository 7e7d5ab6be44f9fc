#include "eventapi/library/event_client.h"

#include "eventapi/event_table.h"

namespace EventNotice {

bool CEventClient::Start(HINSTANCE module, HWND targetWindow, UINT targetMessage) {
  if (thread_) return true;
  auto thread = std::make_unique<CEventClientThread>(kAnnounceMessageName, kQueryMessageName, targetWindow, targetMessage);
  if (!thread->Start(module)) return false;
  thread_ = std::move(thread);
  return true;
}

void CEventClient::Stop() {
  if (!thread_) return;
  thread_->Stop();
  thread_.reset();
}

void CEventClient::AbandonOnDetach() {
  if (!thread_) return;
  if (thread_->HasEnded()) {  // its start failed: nothing to wait for
    thread_.reset();
    return;
  }
  thread_->PostQuitWithoutWaiting();
  // The thread may still use its object: leave it rather than free it under its feet.
  (void)thread_.release();
}

bool CEventClient::GetEventData(uint32_t id, int32_t& kind) {
  if (!thread_) return false;
  CEventClientWnd* window = thread_->Window();
  if (window == nullptr) return false;
  std::vector<uint8_t> payload;
  if (!window->TakeEvent(id, payload)) return false;
  int32_t read = 0;
  const bool ok = ReadEventKind(payload.data(), payload.size(), read);
  kind = read;
  return ok;
}

bool CZEPHEventClient::Register(HINSTANCE module, HWND targetWindow, UINT targetMessage) {
  return client_.Start(module, targetWindow, targetMessage);
}

}  // namespace EventNotice
