#include "foundation/pipe/pipe.h"

#include "foundation/pipe/overlapped_operation.h"

#include <utility>

namespace Pipe {

CPipe::CPipe(std::string name, std::uint32_t bufferSize)
    : m_name(std::move(name)), m_wideName(false), m_bufferSize(bufferSize) {}

CPipe::CPipe(std::u16string name, std::uint32_t bufferSize)
    : m_nameW(std::move(name)), m_wideName(true), m_bufferSize(bufferSize) {}

CPipe::~CPipe() {
  // Not the virtual Close: a derived class is already gone here.
  if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
}

void CPipe::Close() {
  if (m_handle == INVALID_HANDLE_VALUE) return;
  CloseHandle(m_handle);
  m_handle = INVALID_HANDLE_VALUE;
}

void CPipe::Adopt(HANDLE handle) {
  Close();
  m_handle = (handle == nullptr) ? INVALID_HANDLE_VALUE : handle;
}

bool CPipe::Wait(HANDLE event) {
  if (WaitForSingleObject(event, INFINITE) == WAIT_OBJECT_0) return true;
  CancelAndDrain(event);
  return false;
}

void CPipe::CancelAndDrain(HANDLE event) {
  if (!IsOpen()) return;
  // Whether or not anything was still pending, the operation signals its event exactly once
  // when it ends; until then the kernel may still write into its OVERLAPPED and buffer.
  CancelIoEx(m_handle, nullptr);
  WaitForSingleObject(event, INFINITE);
}

bool CPipe::FinishPending(OVERLAPPED& overlapped, DWORD& transferred) {
  transferred = 0;
  if (!Wait(overlapped.hEvent)) return false;
  // The pipe may have been closed by a stop that raced with the completion.
  if (!IsOpen()) return false;
  return GetOverlappedResult(m_handle, &overlapped, &transferred, FALSE) != FALSE;
}

bool CPipe::Write(const void* bytes, std::uint32_t length) {
  if (!IsOpen()) return false;
  Detail::COverlappedOperation operation;
  if (!operation.IsValid()) return false;
  DWORD written = 0;
  if (!WriteFile(m_handle, bytes, length, &written, &operation.Get())) {
    if (GetLastError() != ERROR_IO_PENDING) return false;
    if (!FinishPending(operation.Get(), written)) return false;
  }
  return written == length;
}

bool CPipe::Read(std::vector<std::uint8_t>& message) {
  message.clear();
  if (!IsOpen() || m_bufferSize == 0) return false;
  std::size_t total = 0;
  for (;;) {
    message.resize(total + m_bufferSize);
    Detail::COverlappedOperation operation;
    if (!operation.IsValid()) break;
    DWORD chunk = 0;
    if (!ReadFile(m_handle, message.data() + total, m_bufferSize, &chunk, &operation.Get())) {
      if (GetLastError() != ERROR_IO_PENDING) break;
      if (!FinishPending(operation.Get(), chunk)) break;
    }
    total += chunk;
    message.resize(total);
    DWORD available = 0;
    // A peek that fails means the writer has gone away after its last write: what was read is
    // the whole message.
    if (!PeekNamedPipe(m_handle, nullptr, 0, nullptr, &available, nullptr) || available == 0) {
      return true;
    }
  }
  // A message cut short is not a message; the caller still sees the bytes that came.
  message.resize(total);
  return false;
}

}  // namespace Pipe
