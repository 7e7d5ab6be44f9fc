#include "sessionagent/cp_client.h"

#include "productdata/protocol/name_manager.h"
#include "productdata/protocol/protocol_constants.h"

namespace Quorvel::CredentialProviderUICommand {

CCPClient::CCPClient(std::int32_t providerId) : CCommandChannelClient(CNameManagerW::GetCPServerName(providerId)) {}

std::unique_ptr<ICommandChannel> CPipeProviderConnector::Connect(std::int32_t providerId) {
  auto client = std::make_unique<CCPClient>(providerId);
  if (!client->ConnectWithTimeout(kConnectTimeoutMs)) return nullptr;
  return client;
}

}  // namespace Quorvel::CredentialProviderUICommand
