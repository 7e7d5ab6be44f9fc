// The credential provider's command server on its pipe "\\.\pipe\{8FF52792-...}-<id>". It runs
// on a Pipe::Command::CServerThread for one password dialog; the session-agent link tells it
// which agents it enumerated and attaches, and which request went out.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/pipe/command_server.h"
#include "productdata/protocol/bounded_read.h"
#include "productdata/protocol/codepage_text_codec.h"
#include "productdata/protocol/cp_server_handler.h"
#include "productdata/protocol/sealed_envelope_codec.h"

namespace Quorvel::CredentialProviderUICommand {

namespace Detail {
// Built before the handler that refers to them.
struct CProviderCodecs {
  CSealedEnvelopeCodec envelope;
  CCodePageTextCodec text;
};
}  // namespace Detail

class CCPServer : private Detail::CProviderCodecs,
                  public CBoundedReadServer<Pipe::Command::CServer>,
                  public CCPServerHandler {
 public:
  explicit CCPServer(std::int32_t id);
  ~CCPServer() override;

  // Takes the next client, and hangs up at once on any process that is neither being attached
  // nor attached, so that no one else can hold the single instance through a dialog.
  bool Connect() override;
  void OnReceive(const std::vector<std::uint8_t>& message, std::uint32_t clientProcessId) override;
};

}  // namespace Quorvel::CredentialProviderUICommand
