// Shared data inside a process is guarded by count-one semaphores. A semaphore, unlike a
// critical section, has no owner thread, so a lock taken on one thread may be released on
// another, and a thread that takes it twice waits for itself instead of passing silently.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <utility>

#include "framework/handle.h"

namespace Framework {

// A semaphore with count 1 and maximum 1: free after construction.
class CSemaphore {
 public:
  // Throws std::runtime_error when the system cannot make the semaphore.
  CSemaphore();
  CSemaphore(const CSemaphore&) = delete;
  CSemaphore& operator=(const CSemaphore&) = delete;

  // Waits without time limit; false only when the wait itself fails.
  bool Lock() noexcept;
  // Waits at most the given time; false on time-out or failure.
  bool TryLock(DWORD milliseconds) noexcept;
  void Unlock() noexcept;
  HANDLE Handle() const noexcept { return m_semaphore.Get(); }

 private:
  CHandle m_semaphore;
};

// Holds a semaphore for the life of the scope.
class CScopeLock {
 public:
  explicit CScopeLock(CSemaphore& semaphore) noexcept : m_semaphore(&semaphore), m_locked(semaphore.Lock()) {}
  CScopeLock(const CScopeLock&) = delete;
  CScopeLock& operator=(const CScopeLock&) = delete;
  ~CScopeLock() { Unlock(); }

  bool IsLocked() const noexcept { return m_locked; }
  // Releases early, for the paths that must not call out while holding the lock.
  void Unlock() noexcept {
    if (m_locked) {
      m_locked = false;
      m_semaphore->Unlock();
    }
  }

 private:
  CSemaphore* m_semaphore;
  bool m_locked;
};

// A value with its own semaphore; every read and every write holds it for that access alone.
template <typename T>
class CSemaphoreValue {
 public:
  explicit CSemaphoreValue(T value = T()) : m_value(std::move(value)) {}
  CSemaphoreValue(const CSemaphoreValue&) = delete;
  CSemaphoreValue& operator=(const CSemaphoreValue&) = delete;

  T Get() const {
    CScopeLock lock(m_semaphore);
    return m_value;
  }
  void Set(T value) {
    CScopeLock lock(m_semaphore);
    m_value = std::move(value);
  }

 private:
  mutable CSemaphore m_semaphore;
  T m_value;
};

}  // namespace Framework
