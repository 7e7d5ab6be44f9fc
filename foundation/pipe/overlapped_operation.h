// One overlapped operation: its OVERLAPPED and its own auto-reset completion event, closed
// when the operation object goes away.
#pragma once

#include <windows.h>

namespace Pipe::Detail {

class COverlappedOperation {
 public:
  COverlappedOperation() : m_overlapped{} {
    m_overlapped.hEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  }
  COverlappedOperation(const COverlappedOperation&) = delete;
  COverlappedOperation& operator=(const COverlappedOperation&) = delete;
  ~COverlappedOperation() {
    if (m_overlapped.hEvent != nullptr) CloseHandle(m_overlapped.hEvent);
  }

  bool IsValid() const { return m_overlapped.hEvent != nullptr; }
  OVERLAPPED& Get() { return m_overlapped; }
  HANDLE Event() const { return m_overlapped.hEvent; }

 private:
  OVERLAPPED m_overlapped;
};

}  // namespace Pipe::Detail
