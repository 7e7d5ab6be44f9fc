// The credential provider's server handling one agent's messages. The first input byte picks
// the sender and its standing (stranger, attaching, attached); the rest is split into messages
// at each 0xFF 0xFE 0xFD marker, so token requests and answers can follow each other.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/protocol/reply_invariant.h"
#include "productdata/protocol/protocol_constants.h"
#include "productdata/protocol/codepage_text_codec.h"
#include "productdata/protocol/cp_server_handler.h"

using namespace Quorvel::CredentialProviderUICommand;

namespace {

struct Listener : ICPServerEventListener {
  void OnInputPassword(const CInputPasswordValue&) override {}
  void OnInputPasswordCanceled() override {}
};

std::vector<std::vector<std::uint8_t>> SplitMessages(const std::uint8_t* data, std::size_t size) {
  std::vector<std::vector<std::uint8_t>> messages(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (i + 2 < size && data[i] == 0xFF && data[i + 1] == 0xFE && data[i + 2] == 0xFD) {
      messages.emplace_back();
      i += 2;
      continue;
    }
    messages.back().push_back(data[i]);
  }
  return messages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  ProtocolTest::CFakeEnvelopeCodec envelope;
  CCodePageTextCodec text;
  CCPServerHandler handler(envelope, text);
  Listener listener;
  handler.AddListener(&listener);
  handler.SetEnumeratedAgents({100});
  CInputPasswordParam request;
  request.SetMode(1);
  request.AddUser({"a", "", 0});
  handler.SetRequest(request);

  const std::uint8_t standing = data[0] % 3;
  const std::uint32_t client = standing == 0 ? 999 : 100;
  if (standing != 0) handler.BeginAttach(client);
  if (standing == 2) handler.EndAttach(client, true);

  for (const auto& message : SplitMessages(data + 1, size - 1)) {
    ProtocolTest::CRecordingChannel channel;
    handler.OnReceive(message, client, channel);
    const std::uint32_t command = message.size() >= 4 ? ProtocolFuzz::Word(message) : 0;
    ProtocolFuzz::CheckReply(channel, [&](std::size_t length) {
      return (command == kProviderGetVersion && length == 20) || (command == kProviderGetToken && length > 4);
    });
  }
  return 0;
}
