#include "sessionagent/cp_ui_server.h"

#include <windows.h>

#include <utility>

#include "framework/handle.h"
#include "framework/security_attributes.h"
#include "productdata/protocol/name_manager.h"
#include "productdata/protocol/pipe_reply_channel.h"
#include "productdata/protocol/protocol_constants.h"

namespace Quorvel::CredentialProviderUICommand {
namespace {

// The user of the token, copied into `sid`.
bool ReadTokenUser(HANDLE token, std::vector<std::uint8_t>& sid) {
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  if (size == 0) return false;
  std::vector<std::uint8_t> buffer(size);
  if (!GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return false;
  PSID user = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
  if (!IsValidSid(user)) return false;
  sid.assign(static_cast<std::uint8_t*>(user), static_cast<std::uint8_t*>(user) + GetLengthSid(user));
  return true;
}

}  // namespace

bool CSystemAttachPolicy::MayAttach(std::uint32_t clientProcessId, std::int32_t providerId) {
  if (!m_processId.MayAttach(clientProcessId, providerId)) return false;
  if (!m_pipe.IsOpen() || !ImpersonateNamedPipeClient(m_pipe.GetHandle())) return false;
  Framework::CHandle token;
  const BOOL opened = OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, token.Put());
  // Back to the agent's own identity before anything else can run on this thread.
  if (!RevertToSelf()) TerminateProcess(GetCurrentProcess(), 0xFFFFFFFF);
  std::vector<std::uint8_t> user;
  if (!opened || !ReadTokenUser(token.Get(), user)) return false;
  return IsWellKnownSid(reinterpret_cast<PSID>(user.data()), WinLocalSystemSid) != FALSE;
}

CCPUIServer::CCPUIServer(std::unique_ptr<IAttachPolicy> chosen)
    : Detail::CAgentLinks(std::move(chosen)),
      CBoundedReadServer<Pipe::Command::CServer>(CNameManagerW::GetCPUIServerName(GetCurrentProcessId()),
                                                 kPipeBufferSize),
      CCPUIServerHandler(connector, policy, envelope) {
  policy.SetPipe(this);
}

CCPUIServer::~CCPUIServer() = default;

bool CCPUIServer::Create() {
  Framework::CHandle process;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, process.Put())) return false;
  std::vector<std::uint8_t> self;
  if (!ReadTokenUser(process.Get(), self)) return false;
  constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;
  Framework::CSecurityAttributes security;
  const DWORD built = security.Build({
      {WinLocalSystemSid, kReadWrite, NO_INHERITANCE},
      Framework::CAccessEntry::ForSid(std::move(self), kReadWrite, NO_INHERITANCE),
  });
  if (built != ERROR_SUCCESS) return false;
  return CreateWithSecurity(security.Get());
}

void CCPUIServer::OnReceive(const std::vector<std::uint8_t>& message, std::uint32_t clientProcessId) {
  CPipeReplyChannel channel(*this);
  CCPUIServerHandler::OnReceive(message, clientProcessId, channel);
}

}  // namespace Quorvel::CredentialProviderUICommand
