// AES round tables, computed at compile time from the field arithmetic of FIPS-197 so that no
// table of magic numbers has to be trusted. Words are in the little-endian column layout: byte 0
// of a word is row 0 of its column.
#pragma once

#include <array>
#include <cstdint>

namespace Aes::Tables {

constexpr std::uint8_t Xtime(std::uint8_t a) {
  return static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0x00));
}

constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
  std::uint8_t product = 0;
  while (b != 0) {
    if (b & 1) {
      product ^= a;
    }
    a = Xtime(a);
    b >>= 1;
  }
  return product;
}

constexpr std::uint8_t Inverse(std::uint8_t a) {
  // a^254 is the multiplicative inverse in GF(2^8), and maps 0 to 0 as AES requires.
  std::uint8_t result = 1;
  std::uint8_t base = a;
  for (int exponent = 254; exponent != 0; exponent >>= 1) {
    if (exponent & 1) {
      result = Multiply(result, base);
    }
    base = Multiply(base, base);
  }
  return result;
}

constexpr std::uint8_t Rotl8(std::uint8_t v, int n) {
  return static_cast<std::uint8_t>((v << n) | (v >> (8 - n)));
}

constexpr std::array<std::uint8_t, 256> MakeSbox() {
  std::array<std::uint8_t, 256> box{};
  for (int x = 0; x < 256; ++x) {
    const std::uint8_t b = Inverse(static_cast<std::uint8_t>(x));
    box[x] = static_cast<std::uint8_t>(b ^ Rotl8(b, 1) ^ Rotl8(b, 2) ^ Rotl8(b, 3) ^ Rotl8(b, 4) ^ 0x63);
  }
  return box;
}

constexpr std::array<std::uint8_t, 256> MakeInverseSbox(const std::array<std::uint8_t, 256>& box) {
  std::array<std::uint8_t, 256> inverse{};
  for (int x = 0; x < 256; ++x) {
    inverse[box[x]] = static_cast<std::uint8_t>(x);
  }
  return inverse;
}

constexpr std::uint32_t Rotl32(std::uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

constexpr std::uint32_t Column(std::uint8_t r0, std::uint8_t r1, std::uint8_t r2, std::uint8_t r3) {
  return std::uint32_t{r0} | (std::uint32_t{r1} << 8) | (std::uint32_t{r2} << 16) | (std::uint32_t{r3} << 24);
}

using WordTable = std::array<std::uint32_t, 256>;

// Table k is table 0 rotated by 8k bits: the column a byte lands in after ShiftRows, times
// the MixColumns (or InvMixColumns) column for its row.
constexpr WordTable MakeEncryptTable(const std::array<std::uint8_t, 256>& box, int k) {
  WordTable t{};
  for (int x = 0; x < 256; ++x) {
    const std::uint8_t s = box[x];
    const std::uint32_t w = Column(Multiply(s, 2), s, s, Multiply(s, 3));
    t[x] = k == 0 ? w : Rotl32(w, 8 * k);
  }
  return t;
}

constexpr WordTable MakeDecryptTable(const std::array<std::uint8_t, 256>& inverse, int k) {
  WordTable t{};
  for (int x = 0; x < 256; ++x) {
    const std::uint8_t s = inverse[x];
    const std::uint32_t w = Column(Multiply(s, 0x0e), Multiply(s, 0x09), Multiply(s, 0x0d), Multiply(s, 0x0b));
    t[x] = k == 0 ? w : Rotl32(w, 8 * k);
  }
  return t;
}

inline constexpr std::array<std::uint8_t, 256> kSbox = MakeSbox();
inline constexpr std::array<std::uint8_t, 256> kInverseSbox = MakeInverseSbox(kSbox);

}  // namespace Aes::Tables
