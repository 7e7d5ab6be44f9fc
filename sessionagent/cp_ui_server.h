// The session agent's command server on "\\.\pipe\{31816424-...}-<own process id>".
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/pipe/command_server.h"
#include "productdata/protocol/bounded_read.h"
#include "productdata/protocol/sealed_envelope_codec.h"
#include "sessionagent/cp_client.h"
#include "sessionagent/cp_ui_server_handler.h"

namespace Quorvel::CredentialProviderUICommand {

// Impersonates the connected client at identification level to read its token's user.
class CSystemAttachPolicy : public IAttachPolicy {
 public:
  explicit CSystemAttachPolicy(Pipe::CPipe& pipe) : m_pipe(pipe) {}
  bool MayAttach(std::uint32_t clientProcessId, std::int32_t providerId) override;

 private:
  Pipe::CPipe& m_pipe;
  CProcessIdAttachPolicy m_processId;
};

namespace Detail {
// The policy chosen at construction, or else the LocalSystem check on the server's own pipe,
// which exists only once the server is built.
class CAgentPolicy : public IAttachPolicy {
 public:
  explicit CAgentPolicy(std::unique_ptr<IAttachPolicy> chosen) : m_chosen(std::move(chosen)) {}
  void SetPipe(Pipe::CPipe* pipe) { m_pipe = pipe; }
  bool MayAttach(std::uint32_t clientProcessId, std::int32_t providerId) override {
    if (m_chosen) return m_chosen->MayAttach(clientProcessId, providerId);
    return m_pipe != nullptr && CSystemAttachPolicy(*m_pipe).MayAttach(clientProcessId, providerId);
  }

 private:
  std::unique_ptr<IAttachPolicy> m_chosen;
  Pipe::CPipe* m_pipe = nullptr;
};

// Built before the handler that refers to them.
struct CAgentLinks {
  explicit CAgentLinks(std::unique_ptr<IAttachPolicy> chosen) : policy(std::move(chosen)) {}
  CSealedEnvelopeCodec envelope;
  CPipeProviderConnector connector;
  CAgentPolicy policy;
};
}  // namespace Detail

class CCPUIServer : private Detail::CAgentLinks,
                    public CBoundedReadServer<Pipe::Command::CServer>,
                    public CCPUIServerHandler {
 public:
  // `policy` decides who may attach; by default the client must be the provider it names and
  // run as LocalSystem, as the logon UI that hosts the provider does.
  explicit CCPUIServer(std::unique_ptr<IAttachPolicy> policy = nullptr);
  ~CCPUIServer() override;

  // The pipe gets an access list of its own: SYSTEM and the agent's own user may read and write,
  // nobody else may open it.
  bool Create() override;
  void OnReceive(const std::vector<std::uint8_t>& message, std::uint32_t clientProcessId) override;
};

}  // namespace Quorvel::CredentialProviderUICommand
