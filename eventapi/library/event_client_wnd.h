// The library's hidden top-level window: the lock program finds it through the announce
// broadcast and sends it every event as copied data.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "eventapi/event_table.h"
#include "framework/semaphore_lock.h"

namespace EventNotice {

class CEventClientWnd {
 public:
  CEventClientWnd(HWND targetWindow, UINT targetMessage);
  virtual ~CEventClientWnd() = default;
  CEventClientWnd(const CEventClientWnd&) = delete;
  CEventClientWnd& operator=(const CEventClientWnd&) = delete;

  void SetMessageNumbers(UINT announce, UINT query) {
    m_announceMessage = announce;
    m_queryMessage = query;
  }
  // On failure the object has deleted itself, as after any destruction of its window.
  bool Create(HINSTANCE module);
  HWND Handle() const { return m_hwnd; }
  // The class outlives an unloaded library otherwise, with a window procedure that points
  // into the old mapping: a later load at another address would use it.
  static void UnregisterWindowClass(HINSTANCE module);

  void BroadcastAnnounce() const;
  // The thread's loop asks before dispatching; true consumes the message.
  bool PreTranslateMessage(const MSG& msg);
  bool TakeEvent(uint32_t id, std::vector<uint8_t>& payload);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnCopyData(HWND hwnd, WPARAM wParam, LPARAM lParam);

  HWND m_targetWindow;
  UINT m_targetMessage;
  UINT m_announceMessage = 0;
  UINT m_queryMessage = 0;
  CEventTable m_table;
  // The table is filled on the library's thread and emptied on the client's.
  Framework::CSemaphore m_lock;
  HWND m_hwnd = nullptr;
  bool m_created = false;
};

}  // namespace EventNotice
