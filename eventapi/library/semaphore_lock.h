// The event table's lock: a count-one semaphore, held for the lifetime of a scope.
#pragma once

#include <windows.h>

namespace EventNotice {

class CSemaphore {
 public:
  CSemaphore() : m_handle(CreateSemaphoreA(nullptr, 1, 1, nullptr)) {}
  ~CSemaphore() {
    if (m_handle != nullptr) CloseHandle(m_handle);
  }
  CSemaphore(const CSemaphore&) = delete;
  CSemaphore& operator=(const CSemaphore&) = delete;

  bool IsValid() const { return m_handle != nullptr; }
  HANDLE Get() const { return m_handle; }

 private:
  HANDLE m_handle;
};

class CSemaphoreLock {
 public:
  explicit CSemaphoreLock(const CSemaphore& semaphore) : m_handle(semaphore.Get()) {
    // A plain wait; the wake mask 0 lets no message end it.
    MsgWaitForMultipleObjects(1, &m_handle, FALSE, INFINITE, 0);
  }
  ~CSemaphoreLock() { ReleaseSemaphore(m_handle, 1, nullptr); }
  CSemaphoreLock(const CSemaphoreLock&) = delete;
  CSemaphoreLock& operator=(const CSemaphoreLock&) = delete;

 private:
  HANDLE m_handle;
};

}  // namespace EventNotice
