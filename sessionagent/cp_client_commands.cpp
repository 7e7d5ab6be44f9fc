#include "sessionagent/cp_client_commands.h"

#include "productdata/protocol/message_reader.h"
#include "productdata/protocol/message_writer.h"
#include "productdata/protocol/protocol_constants.h"
#include "productdata/protocol/reply_key.h"
#include "productdata/protocol/request_exchange.h"

namespace Quorvel::CredentialProviderUICommand {

bool CCPClientCommands::GetVersion(std::array<std::uint8_t, 16>& tag) {
  return ExchangeForVersion(m_channel, kProviderGetVersion, tag);
}

bool CCPClientCommands::GetToken(CToken& token) {
  token.Clear();
  try {
    std::uint32_t seed = 0;
    m_random(&seed, sizeof(seed));
    std::vector<std::uint8_t> request = CommandOnlyRequest(kProviderGetToken);
    CMessageWriterT<std::vector<std::uint8_t>>(request).WriteU32(seed);

    std::vector<std::uint8_t> reply;
    if (!m_channel.Exchange(request, reply)) return false;
    CMessageReader reader(reply);
    std::int32_t result = -1;
    if (!reader.ReadI32(result) || result != kSuccess) return false;

    Secure::STL::ByteVector payload;
    if (!m_envelope.Open(DeriveReplyKey(seed), reader.TakeRest(), payload)) return false;
    CMessageReader fields(payload);
    std::int32_t id = 0;
    std::uint32_t keyLength = 0;
    if (!fields.ReadI32(id) || !fields.ReadU32(keyLength)) return false;
    if (id == 0 || keyLength != kTokenKeyLength || fields.Remaining() != keyLength) return false;
    const auto keyBytes = fields.TakeRest();
    token = CToken(static_cast<std::uint32_t>(id), Secure::STL::ByteVector(keyBytes.begin(), keyBytes.end()));
    return true;
  } catch (...) {
    token.Clear();
    return false;
  }
}

bool CCPClientCommands::InputPassword(const CToken& token, const CInputPasswordValueW& value) {
  if (!token.IsUsable()) return false;
  try {
    Secure::STL::ByteVector payload;
    CMessageWriterT<Secure::STL::ByteVector> payloadWriter(payload);
    payloadWriter.WriteI32(value.GetMode());
    payloadWriter.WriteI64(value.GetUserValue());
    payloadWriter.WriteWString(value.GetAccount());
    const Secure::STL::WString password = value.GetPasswordText();
    payloadWriter.WriteWString(std::u16string_view(password.data(), password.size()));

    Secure::STL::ByteVector sealed;
    CMessageWriterT<Secure::STL::ByteVector> writer(sealed);
    writer.WriteU32(kProviderInputPassword);
    writer.WriteI32(static_cast<std::int32_t>(token.GetId()));
    m_envelope.Seal(token.GetKey(), payload, sealed);

    // The channel takes a plain vector; the request holds only ciphertext and the clear id.
    const std::vector<std::uint8_t> request(sealed.begin(), sealed.end());
    return ExchangeForSuccess(m_channel, request);
  } catch (...) {
    return false;
  }
}

bool CCPClientCommands::InputPasswordCanceled() {
  return ExchangeCommandForSuccess(m_channel, kProviderInputPasswordCanceled);
}

}  // namespace Quorvel::CredentialProviderUICommand
