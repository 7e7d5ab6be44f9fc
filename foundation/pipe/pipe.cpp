#include "foundation/pipe/pipe.h"

#include "foundation/pipe/overlapped_operation.h"

#include <limits>
#include <utility>

namespace Pipe {

CPipe::CPipe(std::string name, std::uint32_t bufferSize)
    : m_name(std::move(name)), m_wideName(false), m_bufferSize(bufferSize) {}

CPipe::CPipe(std::u16string name, std::uint32_t bufferSize)
    : m_nameW(std::move(name)), m_wideName(true), m_bufferSize(bufferSize) {}

void CPipe::Close() { m_handle.Reset(); }

void CPipe::Adopt(HANDLE handle) {
  Close();
  m_handle.Reset(handle);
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
  CancelIoEx(m_handle.Get(), nullptr);
  WaitForSingleObject(event, INFINITE);
}

bool CPipe::FinishPending(OVERLAPPED& overlapped, DWORD& transferred) {
  transferred = 0;
  if (!Wait(overlapped.hEvent)) return false;
  // The pipe may have been closed by a stop that raced with the completion.
  if (!IsOpen()) return false;
  return GetOverlappedResult(m_handle.Get(), &overlapped, &transferred, FALSE) != FALSE;
}

bool CPipe::Write(const void* bytes, std::uint32_t length) {
  if (!IsOpen()) return false;
  Detail::COverlappedOperation operation;
  if (!operation.IsValid()) return false;
  DWORD written = 0;
  if (!WriteFile(m_handle.Get(), bytes, length, &written, &operation.Get())) {
    if (GetLastError() != ERROR_IO_PENDING) return false;
    if (!FinishPending(operation.Get(), written)) return false;
  }
  return written == length;
}

bool CPipe::Read(std::vector<std::uint8_t>& message) {
  return ReadMessage(message, std::numeric_limits<std::size_t>::max(), COverflow::kFail);
}

bool CPipe::ReadMessage(std::vector<std::uint8_t>& message, std::size_t keep, COverflow overflow) {
  message.clear();
  if (!IsOpen() || m_bufferSize == 0) return false;
  std::size_t kept = 0;
  for (;;) {
    // Each piece lands behind what is kept, so the message never holds more than one piece
    // beyond `keep`.
    kept = message.size();
    message.resize(kept + m_bufferSize);
    Detail::COverlappedOperation operation;
    if (!operation.IsValid()) break;
    DWORD piece = 0;
    if (!ReadFile(m_handle.Get(), message.data() + kept, m_bufferSize, &piece, &operation.Get())) {
      if (GetLastError() != ERROR_IO_PENDING) break;
      if (!FinishPending(operation.Get(), piece)) break;
    }
    message.resize(kept + piece);
    if (message.size() > keep) {
      message.resize(keep);
      if (overflow == COverflow::kFail) return false;
    }
    DWORD available = 0;
    // A peek that fails means the writer has gone away after its last write: what was read is
    // the whole message.
    if (!PeekNamedPipe(m_handle.Get(), nullptr, 0, nullptr, &available, nullptr) || available == 0) {
      return true;
    }
  }
  // A message cut short is not a message; the caller still sees the bytes that came.
  message.resize(kept);
  return false;
}

}  // namespace Pipe
