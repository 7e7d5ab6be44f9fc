// The event table's lock: a count-one semaphore, held for the lifetime of a scope.
#pragma once

#include <windows.h>

namespace EventNotice {

class CSemaphore {
 public:
  CSemaphore() : handle_(CreateSemaphoreA(nullptr, 1, 1, nullptr)) {}
  ~CSemaphore() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  CSemaphore(const CSemaphore&) = delete;
  CSemaphore& operator=(const CSemaphore&) = delete;

  bool IsValid() const { return handle_ != nullptr; }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

class CSemaphoreLock {
 public:
  explicit CSemaphoreLock(const CSemaphore& semaphore) : handle_(semaphore.Get()) {
    // A plain wait; the wake mask 0 lets no message end it.
    MsgWaitForMultipleObjects(1, &handle_, FALSE, INFINITE, 0);
  }
  ~CSemaphoreLock() { ReleaseSemaphore(handle_, 1, nullptr); }
  CSemaphoreLock(const CSemaphoreLock&) = delete;
  CSemaphoreLock& operator=(const CSemaphoreLock&) = delete;

 private:
  HANDLE handle_;
};

}  // namespace EventNotice
