#include "sessionagent/cp_client.h"

#include "productdata/protocol/name_manager.h"
#include "productdata/protocol/protocol_constants.h"

namespace Quorvel::CredentialProviderUICommand {

CCPClient::CCPClient(std::int32_t providerId) : CClient(CNameManagerW::GetCPServerName(providerId), kPipeBufferSize) {
  SetReplyTimeout(kReplyTimeoutMs);
}

bool CCPClient::Exchange(const std::vector<std::uint8_t>& request, std::vector<std::uint8_t>& reply) {
  if (request.size() > kMaxMessageSize) return false;
  return Transact(request.data(), static_cast<std::uint32_t>(request.size()), reply) == 1;
}

std::unique_ptr<ICommandChannel> CPipeProviderConnector::Connect(std::int32_t providerId) {
  auto client = std::make_unique<CCPClient>(providerId);
  if (!client->ConnectWithTimeout(kConnectTimeoutMs)) return nullptr;
  return client;
}

}  // namespace Quorvel::CredentialProviderUICommand
