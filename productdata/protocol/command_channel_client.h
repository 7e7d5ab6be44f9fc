// A command client as the channel of the protocol's requests, for both ends: the agent's
// client of the provider's pipe and the provider's client of each agent's pipe. Every exchange
// has one deadline for its whole reply and ends at the servers' own size cap, and a failed
// exchange ends the connection.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/pipe/command_client.h"
#include "productdata/protocol/channels.h"

namespace Quorvel::CredentialProviderUICommand {

class CCommandChannelClient : public Pipe::Command::CClient, public ICommandChannel {
 public:
  explicit CCommandChannelClient(std::string pipeName);
  explicit CCommandChannelClient(std::u16string pipeName);

  // One request and its whole reply. A failed write or read closes the connection: replies
  // carry nothing that names their request, so one that was given up on (late, cut short or
  // over the cap) would otherwise be read as the reply to the next request.
  bool Exchange(const std::vector<std::uint8_t>& request, std::vector<std::uint8_t>& reply) override;
  std::uint32_t GetServerProcessId() const override { return CClient::GetServerProcessId(); }

 private:
  void ApplyLimits();
};

}  // namespace Quorvel::CredentialProviderUICommand
