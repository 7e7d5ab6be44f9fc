#include "productdata/protocol/cp_ui_client.h"

#include <utility>

#include "productdata/protocol/name_manager.h"
#include "productdata/protocol/protocol_constants.h"
#include "productdata/protocol/ui_client_requests.h"

namespace Quorvel::CredentialProviderUICommand {

CCPUIClient::CCPUIClient(std::uint32_t processId)
    : CCPUIClient(CNameManager::GetCPUIServerName(processId), processId) {}

CCPUIClient::CCPUIClient(std::string pipeName, std::uint32_t processId)
    : CCommandChannelClient(std::move(pipeName)), m_processId(processId) {}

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
  const std::uint32_t wait = m_deadline.Cut(kReplyTimeoutMs);
  if (wait == 0) {
    // Nothing is left of the deadline: the connection is given up as a failed exchange is.
    Close();
    return false;
  }
  SetReplyTimeout(wait);
  return CCommandChannelClient::Exchange(request, reply);
}

bool CCPUIClient::GetVersion(std::array<std::uint8_t, 16>& tag) { return CCPUIClientCommands(*this, m_text).GetVersion(tag); }
bool CCPUIClient::Attach(std::int32_t providerId) { return CCPUIClientCommands(*this, m_text).Attach(providerId); }
bool CCPUIClient::Detach() { return CCPUIClientCommands(*this, m_text).Detach(); }
bool CCPUIClient::ShowInputPassword(const CInputPasswordParam& request) {
  return CCPUIClientCommands(*this, m_text).ShowInputPassword(request);
}
bool CCPUIClient::CancelInputPassword() { return CCPUIClientCommands(*this, m_text).CancelInputPassword(); }

}  // namespace Quorvel::CredentialProviderUICommand
