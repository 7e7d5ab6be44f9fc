// The fuzz input is the plaintext of an envelope: zero-padded to whole blocks and encrypted under
// the fixed key, so the fuzzer controls the length field, filler, digest and payload directly.
// Whatever opens must be exactly the bytes the length field covers after filler and digest, and
// every way of opening must agree.
#include <cstring>

#include "fuzz/envelope/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) {
    return 0;
  }
  static FuzzEnvelope::Crypto crypto;
  std::vector<std::uint8_t> sealed(data, data + size);
  sealed.resize((sealed.size() + 15) / 16 * 16, 0);
  if (!sealed.empty()) {
    crypto.cipher.Encrypt(sealed.data(), sealed.data(), static_cast<std::int32_t>(sealed.size()), true);
  }

  std::string plain;
  std::string secure;
  std::string inPlace;
  const bool opened = FuzzEnvelope::OpenStream<std::vector<unsigned char>>(crypto, "", sealed.data(), sealed.size(), plain);
  if (FuzzEnvelope::OpenStream<Secure::STL::ByteVector>(crypto, "", sealed.data(), sealed.size(), secure) != opened ||
      FuzzEnvelope::OpenInPlace<Secure::STL::ByteVector>(crypto, "", sealed.data(), sealed.size(), inPlace) != opened) {
    std::abort();
  }
  if (!opened) {
    return 0;
  }
  if (plain != secure || plain != inPlace) {
    std::abort();
  }
  // Opened, so the length field fits and covers filler, digest and payload.
  std::vector<std::uint8_t> padded(data, data + size);
  padded.resize(sealed.size(), 0);
  std::uint32_t length = 0;
  std::memcpy(&length, padded.data(), 4);
  if (length < 20 || length > sealed.size() - 4) {
    std::abort();
  }
  const std::size_t payloadSize = length - 20;
  if (plain.size() != payloadSize || std::memcmp(plain.data(), padded.data() + 24, payloadSize) != 0) {
    std::abort();
  }
  return 0;
}
