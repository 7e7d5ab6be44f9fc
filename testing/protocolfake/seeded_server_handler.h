// The provider's message handling with tokens from a source the test chooses: a fixed one,
// so that a test or a fuzzer can name a real token, or a failing one.
#pragma once

#include "foundation/secure/random.h"
#include "productdata/protocol/cp_server_handler.h"

namespace Testing {

class CSeededServerHandler : public Quorvel::CredentialProviderUICommand::CCPServerHandler {
 public:
  CSeededServerHandler(Quorvel::CredentialProviderUICommand::IEnvelopeCodec& envelope,
                       Quorvel::CredentialProviderUICommand::ITextCodec& text, Secure::RandomSource random);
};

// 1, 2, 3, ... (wrapping at 255), from 1 again after each Restart: the first token is id
// 0x04030201 with the key bytes 5 to 20.
void CountingRandom(void* p, std::size_t n);
void RestartCountingRandom();

}  // namespace Testing
