// The fuzz input is raw envelope bytes. The first byte chooses whether the clear header of the
// hand-over files is expected; the rest is the envelope. Opening through the streams and in
// place must agree, and a failed opening must write nothing.
#include "fuzz/envelope/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > (1u << 20)) {
    return 0;
  }
  static FuzzEnvelope::Crypto crypto;
  const std::string header = (data[0] & 1) != 0 ? "VOTR5   " : "";
  ++data;
  --size;
  std::string streamed;
  std::string inPlace;
  const bool opened = FuzzEnvelope::OpenStream<std::vector<unsigned char>>(crypto, header, data, size, streamed);
  if (FuzzEnvelope::OpenInPlace<std::vector<unsigned char>>(crypto, header, data, size, inPlace) != opened) {
    std::abort();
  }
  if (opened && streamed != inPlace) {
    std::abort();
  }
  return 0;
}
