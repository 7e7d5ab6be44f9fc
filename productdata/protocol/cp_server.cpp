#include "productdata/protocol/cp_server.h"

#include "productdata/protocol/name_manager.h"
#include "productdata/protocol/pipe_reply_channel.h"
#include "productdata/protocol/protocol_constants.h"

namespace Quorvel::CredentialProviderUICommand {

CCPServer::CCPServer(std::int32_t id)
    : CBoundedReadServer<Pipe::Command::CServer>(CNameManager::GetCPServerName(id), kPipeBufferSize),
      CCPServerHandler(envelope, text) {}

CCPServer::~CCPServer() = default;

bool CCPServer::Connect() {
  for (;;) {
    if (!Pipe::Command::CServer::Connect()) return false;
    ULONG client = 0;
    if (GetNamedPipeClientProcessId(GetHandle(), &client) && IsAcceptableClient(client)) return true;
    if (IsStopping() || !DisconnectNamedPipe(GetHandle())) return false;
  }
}

void CCPServer::OnReceive(const std::vector<std::uint8_t>& message, std::uint32_t clientProcessId) {
  CPipeReplyChannel channel(*this);
  CCPServerHandler::OnReceive(message, clientProcessId, channel);
}

}  // namespace Quorvel::CredentialProviderUICommand
