// A command server whose reads keep at most one byte more than the largest message the
// protocol accepts. A larger message is still read to its end, so the pipe is drained and the
// connection stays usable; the handler sees an oversized message and answers 1 once.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/pipe/pipe.h"
#include "productdata/protocol/protocol_constants.h"

namespace Quorvel::CredentialProviderUICommand {

template <class Server>
class CBoundedReadServer : public Server {
 public:
  using Server::Server;

  bool Read(std::vector<std::uint8_t>& message) override {
    return this->ReadMessage(message, kMaxMessageSize + 1, Pipe::COverflow::kDrop);
  }
};

}  // namespace Quorvel::CredentialProviderUICommand
