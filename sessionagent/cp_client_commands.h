// The session agent's requests to the credential provider's pipe, over an open connection:
// the version check and the token on the Attach call-back, and the dialog's answer.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/secure/random.h"
#include "productdata/protocol/channels.h"
#include "productdata/protocol/envelope_codec.h"
#include "productdata/protocol/input_password_value.h"
#include "productdata/protocol/token.h"

namespace Quorvel::CredentialProviderUICommand {

class CCPClientCommands {
 public:
  CCPClientCommands(ICommandChannel& channel, IEnvelopeCodec& envelope,
                    Secure::RandomSource random = Secure::GenerateRandom)
      : m_channel(channel), m_envelope(envelope), m_random(random) {}

  bool GetVersion(std::array<std::uint8_t, 16>& tag);
  // Fills `token` only when the reply opens and holds a nonzero id with a 16-byte key.
  bool GetToken(CToken& token);
  // Sends nothing without a usable token.
  bool InputPassword(const CToken& token, const CInputPasswordValueW& value);
  bool InputPasswordCanceled();

 private:
  ICommandChannel& m_channel;
  IEnvelopeCodec& m_envelope;
  Secure::RandomSource m_random;
};

}  // namespace Quorvel::CredentialProviderUICommand
