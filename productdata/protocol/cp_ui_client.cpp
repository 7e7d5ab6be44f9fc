#include "productdata/protocol/cp_ui_client.h"

#include <utility>

#include "productdata/protocol/name_manager.h"
#include "productdata/protocol/protocol_constants.h"
#include "productdata/protocol/ui_client_requests.h"

namespace Quorvel::CredentialProviderUICommand {

CCPUIClient::CCPUIClient(std::uint32_t processId)
    : CCPUIClient(CNameManager::GetCPUIServerName(processId), processId) {}

CCPUIClient::CCPUIClient(std::string pipeName, std::uint32_t processId)
    : CClient(std::move(pipeName), kPipeBufferSize), m_processId(processId) {
  SetReplyTimeout(kReplyTimeoutMs);
}

bool CCPUIClient::ConnectToAgent() {
  const std::uint32_t wait = m_deadline.Cut(kConnectTimeoutMs);
  if (wait == 0 || !ConnectWithTimeout(wait)) return false;
  // A pipe's name only names a process id; any process may have created it first.
  if (GetServerProcessId() != m_processId) {
    Close();
    return false;
  }
  return true;
}

bool CCPUIClient::Exchange(const std::vector<std::uint8_t>& request, std::vector<std::uint8_t>& reply) {
  if (request.size() > kMaxMessageSize) return false;
  // Every wait of the exchange is cut to what is left of the deadline; none is left once it
  // has passed.
  const std::uint32_t wait = m_deadline.Cut(kReplyTimeoutMs);
  if (wait > 0) {
    SetReplyTimeout(wait);
    if (Transact(request.data(), static_cast<std::uint32_t>(request.size()), reply) == 1) return true;
  }
  // Replies carry nothing that names their request. One that was given up on (its wait timed
  // out) or cut short may still arrive and would be read as the reply to the next request, so
  // the connection cannot carry another exchange.
  Close();
  return false;
}

bool CCPUIClient::GetVersion(std::array<std::uint8_t, 16>& tag) { return CCPUIClientCommands(*this, m_text).GetVersion(tag); }
bool CCPUIClient::Attach(std::int32_t providerId) { return CCPUIClientCommands(*this, m_text).Attach(providerId); }
bool CCPUIClient::Detach() { return CCPUIClientCommands(*this, m_text).Detach(); }
bool CCPUIClient::ShowInputPassword(const CInputPasswordParam& request) {
  return CCPUIClientCommands(*this, m_text).ShowInputPassword(request);
}
bool CCPUIClient::CancelInputPassword() { return CCPUIClientCommands(*this, m_text).CancelInputPassword(); }

}  // namespace Quorvel::CredentialProviderUICommand
