#include "testing/taskmemoryspy/task_memory_spy.h"

#include <cstring>

namespace Testing {

bool CTaskMemorySpy::Register() {
  m_registered = ::CoRegisterMallocSpy(this) == S_OK;
  return m_registered;
}

void CTaskMemorySpy::Revoke() {
  if (m_registered) ::CoRevokeMallocSpy();
  m_registered = false;
}

HRESULT STDMETHODCALLTYPE CTaskMemorySpy::QueryInterface(REFIID iid, void** out) {
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IMallocSpy)) {
    *out = static_cast<IMallocSpy*>(this);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

SIZE_T STDMETHODCALLTYPE CTaskMemorySpy::PreAlloc(SIZE_T request) {
  m_pendingSize = request;
  return request;
}

void* STDMETHODCALLTYPE CTaskMemorySpy::PostAlloc(void* actual) {
  if (actual != nullptr) m_live[actual] = m_pendingSize;
  return actual;
}

void* STDMETHODCALLTYPE CTaskMemorySpy::PreFree(void* request, BOOL) {
  if (request == nullptr) return request;
  const auto found = m_live.find(request);
  if (found == m_live.end()) {
    ++m_unknownFrees;
    return request;
  }
  Inspect(request, found->second);
  m_live.erase(found);
  return request;
}

SIZE_T STDMETHODCALLTYPE CTaskMemorySpy::PreRealloc(void* request, SIZE_T size, void** newRequest, BOOL) {
  if (request != nullptr) {
    const auto found = m_live.find(request);
    if (found != m_live.end()) {
      // The old block is freed by the move.
      Inspect(request, found->second);
      m_live.erase(found);
    }
  }
  m_pendingSize = size;
  *newRequest = request;
  return size;
}

void* STDMETHODCALLTYPE CTaskMemorySpy::PostRealloc(void* actual, BOOL) {
  if (actual != nullptr) m_live[actual] = m_pendingSize;
  return actual;
}

void CTaskMemorySpy::Inspect(const void* block, std::size_t bytes) {
  const auto* data = static_cast<const unsigned char*>(block);
  for (const std::wstring& secret : m_secrets) {
    const std::size_t n = secret.size() * sizeof(wchar_t);
    if (n == 0 || n > bytes) continue;
    for (std::size_t at = 0; at + n <= bytes; ++at) {
      if (std::memcmp(data + at, secret.data(), n) == 0) {
        m_unwiped.push_back(secret);
        break;
      }
    }
  }
}

}  // namespace Testing
