// The library's hidden top-level window: the lock program finds it through the announce
// broadcast and sends it every event as copied data. The object deletes itself with its window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "eventapi/event_table.h"
#include "framework/semaphore_lock.h"
#include "framework/window.h"

namespace EventNotice {

class CEventClientWnd : public Framework::CWindow {
 public:
  // Throws when the table's lock cannot be made.
  CEventClientWnd(HWND targetWindow, UINT targetMessage);
  ~CEventClientWnd() override = default;

  void SetMessageNumbers(UINT announce, UINT query) {
    m_announceMessage = announce;
    m_queryMessage = query;
  }
  // On failure the object is still the caller's.
  bool Create();

  void BroadcastAnnounce() const;
  bool TakeEvent(uint32_t id, std::vector<uint8_t>& payload);

 protected:
  // The thread's loop asks before dispatching; answers the query broadcast and consumes it.
  bool PreTranslateMessage(MSG& msg) override;
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void PostNcDestroy() override { delete this; }

 private:
  LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);

  HWND m_targetWindow;
  UINT m_targetMessage;
  UINT m_announceMessage = 0;
  UINT m_queryMessage = 0;
  CEventTable m_table;
  // The table is filled on the library's thread and emptied on the client's.
  Framework::CSemaphore m_lock;
};

}  // namespace EventNotice
