// The credential provider's client of one session agent's pipe. It talks only to the process
// that was enumerated for that pipe, never waits for a reply longer than 5000 ms, never takes
// one longer than the servers' own size cap, and never waits past the deadline it is given.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "productdata/protocol/codepage_text_codec.h"
#include "productdata/protocol/command_channel_client.h"
#include "productdata/protocol/deadline.h"
#include "productdata/protocol/input_password_param.h"

namespace Quorvel::CredentialProviderUICommand {

class CCPUIClient : public CCommandChannelClient {
 public:
  // The pipe of the agent `processId`; only that process is accepted at the other end.
  explicit CCPUIClient(std::uint32_t processId);
  // A ready pipe name and the process expected to serve it.
  CCPUIClient(std::string pipeName, std::uint32_t processId);

  // Every later connection attempt and exchange ends by `deadline` at the latest; once it has
  // passed, operations fail at once.
  void SetDeadline(const CDeadline& deadline) { m_deadline = deadline; }

  // Connects within 1000 ms and checks that the pipe's server is the expected process.
  bool ConnectToAgent();

  bool GetVersion(std::array<std::uint8_t, 16>& tag);
  bool Attach(std::int32_t providerId);
  bool Detach();
  bool ShowInputPassword(const CInputPasswordParam& request);
  bool CancelInputPassword();

  std::uint32_t GetExpectedProcessId() const { return m_processId; }

  // The channel's exchange, its whole reply cut to what is left of the deadline.
  bool Exchange(const std::vector<std::uint8_t>& request, std::vector<std::uint8_t>& reply) override;

 private:
  std::uint32_t m_processId;
  CCodePageTextCodec m_text;
  CDeadline m_deadline;
};

}  // namespace Quorvel::CredentialProviderUICommand
