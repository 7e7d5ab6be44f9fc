// The value type of the enumerator thread's busy and again flags: an integer guarded by its own
// count-one semaphore, every read and every write holding it for that access alone. On Windows it
// is the framework's; natively a stand-in over a mutex gives the same behaviour.
#pragma once

#ifdef _WIN32
#include "framework/semaphore_lock.h"
#else
#include <mutex>
#include <utility>
#endif

namespace USB {

#ifdef _WIN32
using Framework::CSemaphoreValue;
#else
template <typename T>
class CSemaphoreValue {
 public:
  explicit CSemaphoreValue(T value = T()) : m_value(std::move(value)) {}
  CSemaphoreValue(const CSemaphoreValue&) = delete;
  CSemaphoreValue& operator=(const CSemaphoreValue&) = delete;

  T Get() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_value;
  }
  void Set(T value) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_value = std::move(value);
  }

 private:
  mutable std::mutex m_lock;
  T m_value;
};
#endif

}  // namespace USB
