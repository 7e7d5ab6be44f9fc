#include "framework/semaphore_lock.h"

namespace Framework {

CSemaphore::CSemaphore() : m_semaphore(::CreateSemaphoreA(nullptr, 1, 1, nullptr)) {
  if (!m_semaphore) throw std::runtime_error("CreateSemaphore failed");
}

bool CSemaphore::Lock() noexcept { return ::WaitForSingleObject(m_semaphore.Get(), INFINITE) == WAIT_OBJECT_0; }

bool CSemaphore::TryLock(DWORD milliseconds) noexcept {
  return ::WaitForSingleObject(m_semaphore.Get(), milliseconds) == WAIT_OBJECT_0;
}

void CSemaphore::Unlock() noexcept { ::ReleaseSemaphore(m_semaphore.Get(), 1, nullptr); }

}  // namespace Framework
