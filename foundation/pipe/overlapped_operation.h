// One overlapped operation: its OVERLAPPED and its own auto-reset completion event, closed
// when the operation object goes away.
#pragma once

#include <windows.h>

#include "framework/handle.h"

namespace Pipe::Detail {

class COverlappedOperation {
 public:
  COverlappedOperation() : m_event(CreateEventA(nullptr, FALSE, FALSE, nullptr)), m_overlapped{} {
    m_overlapped.hEvent = m_event.Get();
  }
  COverlappedOperation(const COverlappedOperation&) = delete;
  COverlappedOperation& operator=(const COverlappedOperation&) = delete;

  bool IsValid() const { return m_event.IsValid(); }
  OVERLAPPED& Get() { return m_overlapped; }
  HANDLE Event() const { return m_event.Get(); }

 private:
  Framework::CHandle m_event;
  OVERLAPPED m_overlapped;
};

}  // namespace Pipe::Detail
