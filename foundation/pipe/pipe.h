// Overlapped named-pipe I/O shared by the command client and the command server.
//
// A message is whatever one write puts into the pipe: the reader takes everything that is
// waiting, one chunk of the buffer size at a time, until the pipe reports nothing more.
//
// A pipe is named either in code page 932 (the credential provider, which speaks multibyte)
// or in UTF-16 (the session agent); the name given decides whether the A or the W calls are
// made, so both builds share one class.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/handle.h"

namespace Pipe {

// What a read does with a message longer than the caller keeps.
enum class COverflow {
  // The read goes on to the message's end and drops what is over, so the connection stays
  // usable (a server answering an oversized request).
  kDrop,
  // The read stops and fails as soon as the message is longer (a client that will not be
  // made to read on and on).
  kFail,
};

class CPipe {
 public:
  CPipe(std::string name, std::uint32_t bufferSize);
  CPipe(std::u16string name, std::uint32_t bufferSize);
  CPipe(const CPipe&) = delete;
  CPipe& operator=(const CPipe&) = delete;

  virtual ~CPipe() = default;

  // Closes the handle when one is open; the pipe is then closed.
  virtual void Close();

  // Reads one message into `message` (emptied first). False when nothing could be read or
  // when the pipe failed before the whole message was taken; `message` then keeps what was read.
  virtual bool Read(std::vector<std::uint8_t>& message);

  // One overlapped write of the whole buffer. Writing fewer bytes than asked is a failure.
  virtual bool Write(const void* bytes, std::uint32_t length);

  // Waits for the pending operation whose completion event is `event`. True when it completed;
  // whoever answers false has already cancelled the operation and waited for it to end, so the
  // caller may release its OVERLAPPED.
  virtual bool Wait(HANDLE event);

  bool IsOpen() const { return m_handle.IsValid(); }
  HANDLE GetHandle() const { return m_handle.Get(); }
  std::uint32_t GetBufferSize() const { return m_bufferSize; }
  bool HasWideName() const { return m_wideName; }
  // The multibyte name (empty for a UTF-16-named pipe) and the UTF-16 name (empty for a
  // multibyte-named pipe).
  const std::string& GetName() const { return m_name; }
  const std::u16string& GetWideName() const { return m_nameW; }

 protected:
  // Reads one message, as `Read` does, keeping at most `keep` bytes of it. With kDrop a
  // longer message is still read to its end and the read succeeds with its first `keep` bytes;
  // with kFail the read stops and fails once more than `keep` bytes have come.
  bool ReadMessage(std::vector<std::uint8_t>& message, std::size_t keep, COverflow overflow);
  // Completes an operation that reported ERROR_IO_PENDING: `Wait`, then the transferred count.
  bool FinishPending(OVERLAPPED& overlapped, DWORD& transferred);
  // Cancels every operation on the handle and waits until the one signalling `event` has
  // ended, so that its OVERLAPPED can go away.
  void CancelAndDrain(HANDLE event);
  // Takes ownership of a freshly opened or created handle, closing any previous one.
  void Adopt(HANDLE handle);

 private:
  Framework::CHandle m_handle;
  std::string m_name;
  std::u16string m_nameW;
  bool m_wideName = false;
  std::uint32_t m_bufferSize;
};

}  // namespace Pipe
