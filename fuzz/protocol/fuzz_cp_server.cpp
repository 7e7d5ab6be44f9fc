// The credential provider's server handling one agent's messages; the input's layout is in
// cp_server_input.h.
#include <cstddef>
#include <cstdint>

#include "fuzz/protocol/cp_server_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ProtocolFuzz::CCountingListener listener;
  ProtocolFuzz::RunProviderServerInput(data, size, listener);
  return 0;
}
