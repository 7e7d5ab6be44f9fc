#include "testing/protocolfake/seeded_server_handler.h"

#include <cstdint>

namespace Testing {
namespace {

std::uint8_t g_next = 1;

}  // namespace

CSeededServerHandler::CSeededServerHandler(Quorvel::CredentialProviderUICommand::IEnvelopeCodec& envelope,
                                           Quorvel::CredentialProviderUICommand::ITextCodec& text,
                                           Secure::RandomSource random)
    : CCPServerHandler(envelope, text, random) {}

void CountingRandom(void* p, std::size_t n) {
  auto* bytes = static_cast<std::uint8_t*>(p);
  for (std::size_t i = 0; i < n; ++i) {
    bytes[i] = g_next;
    g_next = static_cast<std::uint8_t>(g_next == 255 ? 1 : g_next + 1);
  }
}

void RestartCountingRandom() { g_next = 1; }

}  // namespace Testing
