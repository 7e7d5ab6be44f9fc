// The session agent's client of the credential provider's pipe, with a bounded reply wait.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/pipe/command_client.h"
#include "productdata/protocol/channels.h"
#include "sessionagent/provider_link.h"

namespace Quorvel::CredentialProviderUICommand {

class CCPClient : public Pipe::Command::CClient, public ICommandChannel {
 public:
  explicit CCPClient(std::int32_t providerId);

  bool Exchange(const std::vector<std::uint8_t>& request, std::vector<std::uint8_t>& reply) override;
  std::uint32_t GetServerProcessId() const override { return CClient::GetServerProcessId(); }
};

// Opens the provider's pipe: once, then every 10 ms until 1000 ms have passed.
class CPipeProviderConnector : public IProviderConnector {
 public:
  std::unique_ptr<ICommandChannel> Connect(std::int32_t providerId) override;
};

}  // namespace Quorvel::CredentialProviderUICommand
