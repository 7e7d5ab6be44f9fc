// How the provider's server fuzzer reads its input, shared with the test that replays the
// saved seeds. The first byte picks the sender and its standing:
//   0 a stranger, 1 an agent being attached, 2 an attached agent,
//   3 an agent being attached whose Attach succeeds after its first message.
// The rest is split into messages at each 0xFF 0xFE 0xFD marker, so that a token request and
// an answer sealed with that token can follow each other. Tokens come from the counting
// source, started afresh for every input, so the first token is always id 0x04030201 with
// the key bytes 5 to 20; the envelope is the test stand-in (a checksum and the payload XOR the
// key), so the fuzzer can change the fields inside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/protocol/reply_invariant.h"
#include "productdata/protocol/codepage_text_codec.h"
#include "productdata/protocol/cp_server_handler.h"
#include "productdata/protocol/protocol_constants.h"
#include "testing/protocolfake/seeded_server_handler.h"

namespace ProtocolFuzz {

struct CCountingListener : Quorvel::CredentialProviderUICommand::ICPServerEventListener {
  void OnInputPassword(const Quorvel::CredentialProviderUICommand::CInputPasswordValue& value) override {
    ++answers;
    lastPassword = value.GetPasswordText();
  }
  void OnInputPasswordCanceled() override { ++cancellations; }
  int answers = 0;
  int cancellations = 0;
  Secure::STL::WString lastPassword;
};

inline std::vector<std::vector<std::uint8_t>> SplitMessages(const std::uint8_t* data, std::size_t size) {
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

// Runs one input against a handler that asks, in mode 1, for the password of the account "a"
// (user value 0). Every reply must keep the protocol's shape; anything else aborts.
inline void RunProviderServerInput(const std::uint8_t* data, std::size_t size, CCountingListener& listener) {
  using namespace Quorvel::CredentialProviderUICommand;
  if (size == 0) return;
  ProtocolTest::CFakeEnvelopeCodec envelope;
  CCodePageTextCodec text;
  Testing::RestartCountingRandom();
  Testing::CSeededServerHandler handler(envelope, text, Testing::CountingRandom);
  handler.AddListener(&listener);
  handler.SetEnumeratedAgents({100});
  CInputPasswordParam request;
  request.SetMode(1);
  request.AddUser({"a", "", 0});
  handler.SetRequest(request);

  const std::uint8_t standing = data[0] % 4;
  const std::uint32_t client = standing == 0 ? 999 : 100;
  if (standing != 0) handler.BeginAttach(client);
  if (standing == 2) handler.EndAttach(client, true);

  bool first = true;
  for (const auto& message : SplitMessages(data + 1, size - 1)) {
    ProtocolTest::CRecordingChannel channel;
    handler.OnReceive(message, client, channel);
    const std::uint32_t command = message.size() >= 4 ? Word(message) : 0;
    CheckReply(channel, [&](std::size_t length) {
      return (command == kProviderGetVersion && length == 20) || (command == kProviderGetToken && length > 4);
    });
    if (first && standing == 3) handler.EndAttach(client, true);
    first = false;
  }
}

}  // namespace ProtocolFuzz
