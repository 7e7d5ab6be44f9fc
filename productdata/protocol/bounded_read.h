// A command server whose reads keep at most one byte more than the largest message the
// protocol accepts. A larger message is still read to its end, so the pipe is drained and the
// connection stays usable; the handler sees an oversized message and answers 1 once.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "foundation/pipe/overlapped_operation.h"
#include "productdata/protocol/protocol_constants.h"

namespace Quorvel::CredentialProviderUICommand {

template <class Server>
class CBoundedReadServer : public Server {
 public:
  using Server::Server;

  bool Read(std::vector<std::uint8_t>& message) override {
    message.clear();
    const std::uint32_t chunk = this->GetBufferSize();
    if (!this->IsOpen() || chunk == 0) return false;
    constexpr std::size_t kKeep = kMaxMessageSize + 1;
    std::vector<std::uint8_t> received(chunk);
    for (;;) {
      Pipe::Detail::COverlappedOperation operation;
      if (!operation.IsValid()) return false;
      DWORD count = 0;
      if (!ReadFile(this->GetHandle(), received.data(), chunk, &count, &operation.Get())) {
        if (GetLastError() != ERROR_IO_PENDING) return false;
        if (!this->FinishPending(operation.Get(), count)) return false;
      }
      const std::size_t room = message.size() < kKeep ? kKeep - message.size() : 0;
      message.insert(message.end(), received.begin(), received.begin() + (count < room ? count : room));
      DWORD available = 0;
      if (!PeekNamedPipe(this->GetHandle(), nullptr, 0, nullptr, &available, nullptr) || available == 0) {
        return true;
      }
    }
  }
};

}  // namespace Quorvel::CredentialProviderUICommand
