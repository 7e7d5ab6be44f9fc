#include "productdata/protocol/command_channel_client.h"

#include <utility>

#include "productdata/protocol/protocol_constants.h"

namespace Quorvel::CredentialProviderUICommand {

CCommandChannelClient::CCommandChannelClient(std::string pipeName) : CClient(std::move(pipeName), kPipeBufferSize) {
  ApplyLimits();
}

CCommandChannelClient::CCommandChannelClient(std::u16string pipeName)
    : CClient(std::move(pipeName), kPipeBufferSize) {
  ApplyLimits();
}

void CCommandChannelClient::ApplyLimits() {
  SetReplyTimeout(kReplyTimeoutMs);
  // No reply of the protocol comes near the size that the servers accept as a request.
  SetReplyLimit(kMaxMessageSize);
}

bool CCommandChannelClient::Exchange(const std::vector<std::uint8_t>& request, std::vector<std::uint8_t>& reply) {
  if (request.size() > kMaxMessageSize) return false;
  if (Transact(request.data(), static_cast<std::uint32_t>(request.size()), reply) == 1) return true;
  Close();
  return false;
}

}  // namespace Quorvel::CredentialProviderUICommand
