// The credential provider's orders to one session agent, over an open connection to the
// agent's pipe. A call succeeds only on exactly the reply the protocol gives for it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "productdata/protocol/channels.h"
#include "productdata/protocol/input_password_param.h"
#include "productdata/protocol/request_exchange.h"
#include "productdata/protocol/text_codec.h"

namespace Quorvel::CredentialProviderUICommand {

// ShowInputPassword as it goes on the wire; names that cannot be converted go as empty text.
std::vector<std::uint8_t> BuildShowInputPasswordRequest(const CInputPasswordParam& request, ITextCodec& text);

class CCPUIClientCommands {
 public:
  CCPUIClientCommands(ICommandChannel& channel, ITextCodec& text) : m_channel(channel), m_text(text) {}

  // The caller compares the tag.
  bool GetVersion(std::array<std::uint8_t, 16>& tag);
  bool Attach(std::int32_t providerId);
  bool Detach();
  bool ShowInputPassword(const CInputPasswordParam& request);
  bool CancelInputPassword();

 private:
  ICommandChannel& m_channel;
  ITextCodec& m_text;
};

}  // namespace Quorvel::CredentialProviderUICommand
