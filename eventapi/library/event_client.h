// The one registration of a client in this process: at most one running client thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "eventapi/library/event_client_thread.h"

namespace EventNotice {

class CEventClient {
 public:
  CEventClient() = default;
  virtual ~CEventClient() { Stop(); }
  CEventClient(const CEventClient&) = delete;
  CEventClient& operator=(const CEventClient&) = delete;

  // A call while a thread is recorded changes nothing and succeeds.
  bool Start(HWND targetWindow, UINT targetMessage);
  void Stop();
  void AbandonOnDetach();
  // False, with kind unchanged, when nothing is registered or the id is unknown; false with
  // kind 0 for a payload that is too short or foreign (the entry is consumed either way).
  bool GetEventData(uint32_t id, int32_t& kind);

 private:
  std::unique_ptr<CEventClientThread> m_thread;
};

// The product's binding: the two message names of the lock program.
class CZEPHEventClient {
 public:
  bool Register(HWND targetWindow, UINT targetMessage);
  void Unregister() { m_client.Stop(); }
  void AbandonOnDetach() { m_client.AbandonOnDetach(); }
  bool GetEventData(uint32_t id, int32_t& kind) { return m_client.GetEventData(id, kind); }

 private:
  CEventClient m_client;
};

}  // namespace EventNotice
