// A command server's connected pipe as the reply channel its message handling answers on.
#pragma once

#include <cstdint>

#include "foundation/pipe/pipe.h"
#include "productdata/protocol/channels.h"

namespace Quorvel::CredentialProviderUICommand {

class CPipeReplyChannel : public IReplyChannel {
 public:
  explicit CPipeReplyChannel(Pipe::CPipe& pipe) : m_pipe(pipe) {}
  bool Write(const void* bytes, std::uint32_t length) override { return m_pipe.Write(bytes, length); }

 private:
  Pipe::CPipe& m_pipe;
};

}  // namespace Quorvel::CredentialProviderUICommand
