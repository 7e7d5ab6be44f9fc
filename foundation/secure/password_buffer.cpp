/*
 * Turns text into an encrypted, length-prefixed layout and back, and makes the keyed cipher that
 * both directions use. Seal writes count, text and padding into out and encrypts them in place,
 * while Open decrypts a copy and uses the count only after checking it. Both catch every exception
 * and return false with out empty, so a caller sees one kind of failure; MakeCipher lets
 * exceptions through.
 */
#include "foundation/secure/password_buffer.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace Secure::PasswordLayout {
namespace {

constexpr std::size_t kBlock = 16;
constexpr std::size_t kCountBytes = 4;

// The 16 key bytes, zeroed on every way out.
struct KeyBytes {
  std::uint8_t bytes[16];
  ~KeyBytes() { SecureZero(bytes, sizeof bytes); }
};

}  // namespace

bool Seal(CEnDecrypt& cipher, std::u16string_view text, STL::ByteVector& out) noexcept {
  SecureZero(out.data(), out.size());
  out.clear();
  try {
    // The count is 32-bit and the cipher takes a signed 32-bit length.
    constexpr std::size_t kMaxUnits = (std::numeric_limits<std::int32_t>::max() - kCountBytes - kBlock) / 2;
    // At the limit, 1073741813 units, the rounded layout is 2147483632 bytes, which still fits the
    // signed length given to Encrypt.
    if (text.size() > kMaxUnits) {
      return false;
    }
    const std::uint32_t count = static_cast<std::uint32_t>(text.size() * 2);
    const std::size_t plain = kCountBytes + count;
    // Seven units make 14 bytes, 18 with the count, rounded up to 32; the bytes past the text stay
    // zero as padding.
    out.resize((plain + kBlock - 1) / kBlock * kBlock, 0);
    std::uint8_t* p = out.data();
    for (std::size_t i = 0; i < kCountBytes; ++i) {
      p[i] = static_cast<std::uint8_t>(count >> (8 * i));
    }
    p += kCountBytes;
    for (char16_t unit : text) {
      *p++ = static_cast<std::uint8_t>(unit & 0xff);
      *p++ = static_cast<std::uint8_t>(unit >> 8);
    }
    cipher.Encrypt(out.data(), out.data(), static_cast<std::int32_t>(out.size()), true);
    return true;
  } catch (...) {
    SecureZero(out.data(), out.size());
    out.clear();
    return false;
  }
}

bool Open(CEnDecrypt& cipher, const STL::ByteVector& cipherText, STL::WString& out) noexcept {
  out.clear();
  try {
    // With fewer than four bytes the count would be read past the end, and plain.size() -
    // kCountBytes below would wrap round.
    if (cipherText.size() < kCountBytes ||
        cipherText.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
      return false;
    }
    // The wiping vector holds the plain text and zeroes it on return; the stored ciphertext stays
    // as it was.
    STL::ByteVector plain(cipherText);
    cipher.Decrypt(plain.data(), plain.data(), static_cast<std::int32_t>(plain.size()), true);
    const std::uint8_t* p = plain.data();
    const std::uint32_t count = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                                (std::uint32_t{p[3]} << 24);
    // Set writes only whole UTF-16 units; an odd count is a damaged buffer.
    if (count > plain.size() - kCountBytes || count % 2 != 0) {
      return false;
    }
    out.reserve(count / 2);
    p += kCountBytes;
    for (std::uint32_t i = 0; i < count; i += 2) {
      out.push_back(static_cast<char16_t>(p[i] | (p[i + 1] << 8)));
    }
    return true;
  } catch (...) {
    out.clear();
    return false;
  }
}

std::shared_ptr<CEnDecrypt> MakeCipher(RandomSource source) {
  if (source == nullptr) {
    throw std::runtime_error("no random source");
  }
  KeyBytes key;
  source(key.bytes, sizeof key.bytes);
  auto cipher = std::make_shared<CEnDecrypt>();
  CreateEnDecrypt(ENDECRYPT_ALGORITHM_AES, ENDECRYPT_CHAIN_MODE_CBC, cipher.get());
  cipher->Initialize(key.bytes, sizeof key.bytes, static_cast<std::int32_t>(kBlock));
  return cipher;
}

}  // namespace Secure::PasswordLayout
