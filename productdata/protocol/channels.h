// The two views of a pipe that the message handling needs: a server's way to answer the
// connected client, and a client's request/reply exchange on an open connection.
#pragma once

#include <cstdint>
#include <vector>

namespace Quorvel::CredentialProviderUICommand {

class IReplyChannel {
 public:
  virtual ~IReplyChannel() = default;
  // One write of the whole reply.
  virtual bool Write(const void* bytes, std::uint32_t length) = 0;
};

class ICommandChannel {
 public:
  virtual ~ICommandChannel() = default;
  // Writes the request with one write and reads the whole reply. False on any failure,
  // including a reply that does not come within the channel's time-out.
  virtual bool Exchange(const std::vector<std::uint8_t>& request, std::vector<std::uint8_t>& reply) = 0;
  // The process id of the server at the other end; 0 when it cannot be told.
  virtual std::uint32_t GetServerProcessId() const = 0;
};

}  // namespace Quorvel::CredentialProviderUICommand
