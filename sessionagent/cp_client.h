// The session agent's client of the credential provider's pipe, with one deadline for each
// whole reply and the servers' own size cap.
#pragma once

#include <cstdint>
#include <memory>

#include "productdata/protocol/command_channel_client.h"
#include "sessionagent/provider_link.h"

namespace Quorvel::CredentialProviderUICommand {

class CCPClient : public CCommandChannelClient {
 public:
  explicit CCPClient(std::int32_t providerId);
};

// Opens the provider's pipe: once, then every 10 ms until 1000 ms have passed.
class CPipeProviderConnector : public IProviderConnector {
 public:
  std::unique_ptr<ICommandChannel> Connect(std::int32_t providerId) override;
};

}  // namespace Quorvel::CredentialProviderUICommand
