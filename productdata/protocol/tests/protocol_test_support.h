// Test doubles for the seams of the message handling: a reply channel that records what was
// written, a command channel with a fixed reply, a command channel that hands each request to a server's handler in the same process,
// and a key-dependent stand-in for the envelope (so a wrong key is noticed).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "productdata/protocol/channels.h"
#include "foundation/secure/wiping_containers.h"
#include "productdata/protocol/envelope_codec.h"

namespace ProtocolTest {

using Bytes = std::vector<std::uint8_t>;
namespace P = Quorvel::CredentialProviderUICommand;

inline Bytes U32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}
inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
inline Bytes WStr(std::u16string_view s) {
  Bytes out = U32(static_cast<std::uint32_t>(s.size() * 2));
  for (char16_t c : s) {
    out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return out;
}
inline Bytes I64(std::int64_t v) {
  Bytes out;
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
  return out;
}

inline std::u16string ToU16(const Secure::STL::WString& s) { return std::u16string(s.data(), s.size()); }

class CRecordingChannel : public P::IReplyChannel {
 public:
  bool Write(const void* bytes, std::uint32_t length) override {
    if (onWrite) onWrite();
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    writes.emplace_back(p, p + length);
    return !failWrites;
  }
  Bytes Only() const { return writes.size() == 1 ? writes[0] : Bytes{0xEE}; }

  std::vector<Bytes> writes;
  bool failWrites = false;
  std::function<void()> onWrite;
};

// Not a cipher: [sum of key and payload bytes][payload XOR key]. Enough for the message
// handling to tell a matching key from another one.
class CFakeEnvelopeCodec : public P::IEnvelopeCodec {
 public:
  void Seal(const Secure::STL::ByteVector& key, std::span<const std::uint8_t> payload,
            Secure::STL::ByteVector& out) override {
    ++seals;
    const std::uint32_t sum = Sum(key, payload);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
    for (std::size_t i = 0; i < payload.size(); ++i) out.push_back(payload[i] ^ KeyByte(key, i));
  }
  bool Open(const Secure::STL::ByteVector& key, std::span<const std::uint8_t> sealed,
            Secure::STL::ByteVector& payload) override {
    payload.clear();
    if (sealed.size() < 4) return false;
    for (std::size_t i = 4; i < sealed.size(); ++i) payload.push_back(sealed[i] ^ KeyByte(key, i - 4));
    const std::uint32_t stored = sealed[0] | (sealed[1] << 8) | (sealed[2] << 16) | (static_cast<std::uint32_t>(sealed[3]) << 24);
    if (stored != Sum(key, payload)) {
      payload.clear();
      return false;
    }
    return true;
  }
  int seals = 0;

 private:
  static std::uint8_t KeyByte(const Secure::STL::ByteVector& key, std::size_t i) {
    return key.empty() ? 0 : key[i % key.size()];
  }
  static std::uint32_t Sum(const Secure::STL::ByteVector& key, std::span<const std::uint8_t> payload) {
    std::uint32_t sum = 0x9E3779B9;
    for (std::uint8_t b : key) sum = sum * 31 + b;
    for (std::uint8_t b : payload) sum = sum * 131 + b;
    return sum;
  }
};

// Answers every request with a fixed reply, or fails the exchange, and keeps the requests.
struct CScriptedChannel : P::ICommandChannel {
  bool Exchange(const std::vector<std::uint8_t>& request, std::vector<std::uint8_t>& out) override {
    requests.push_back(request);
    out = reply;
    return ok;
  }
  std::uint32_t GetServerProcessId() const override { return 0; }
  std::vector<Bytes> requests;
  Bytes reply = U32(0);
  bool ok = true;
};

// Delivers each request to `deliver` as a message of the client `clientProcessId` and returns
// everything the server wrote as the reply.
class CLoopbackChannel : public P::ICommandChannel {
 public:
  using Deliver = std::function<void(std::span<const std::uint8_t>, std::uint32_t, P::IReplyChannel&)>;
  CLoopbackChannel(Deliver deliver, std::uint32_t clientProcessId, std::uint32_t serverProcessId)
      : m_deliver(std::move(deliver)), m_client(clientProcessId), m_server(serverProcessId) {}

  bool Exchange(const std::vector<std::uint8_t>& request, std::vector<std::uint8_t>& reply) override {
    requests.push_back(request);
    if (onExchange) onExchange(request);
    CRecordingChannel channel;
    m_deliver(request, m_client, channel);
    reply.clear();
    for (const auto& w : channel.writes) reply.insert(reply.end(), w.begin(), w.end());
    if (tamperReply) tamperReply(reply);
    return !reply.empty();
  }
  std::uint32_t GetServerProcessId() const override { return m_server; }

  std::vector<Bytes> requests;
  std::function<void(Bytes&)> tamperReply;
  std::function<void(const Bytes&)> onExchange;

 private:
  Deliver m_deliver;
  std::uint32_t m_client;
  std::uint32_t m_server;
};

}  // namespace ProtocolTest
