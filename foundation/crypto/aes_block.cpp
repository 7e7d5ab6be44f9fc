#include "foundation/crypto/aes_block.h"

#include <cstring>

#include "foundation/crypto/aes_tables.h"
#include "foundation/secure/wipe.h"

namespace Aes {
namespace {

using Tables::WordTable;

alignas(64) constexpr WordTable kTe0 = Tables::MakeEncryptTable(Tables::kSbox, 0);
alignas(64) constexpr WordTable kTe1 = Tables::MakeEncryptTable(Tables::kSbox, 1);
alignas(64) constexpr WordTable kTe2 = Tables::MakeEncryptTable(Tables::kSbox, 2);
alignas(64) constexpr WordTable kTe3 = Tables::MakeEncryptTable(Tables::kSbox, 3);
alignas(64) constexpr WordTable kTd0 = Tables::MakeDecryptTable(Tables::kInverseSbox, 0);
alignas(64) constexpr WordTable kTd1 = Tables::MakeDecryptTable(Tables::kInverseSbox, 1);
alignas(64) constexpr WordTable kTd2 = Tables::MakeDecryptTable(Tables::kInverseSbox, 2);
alignas(64) constexpr WordTable kTd3 = Tables::MakeDecryptTable(Tables::kInverseSbox, 3);
alignas(64) constexpr std::array<std::uint8_t, 256> kSbox = Tables::kSbox;
alignas(64) constexpr std::array<std::uint8_t, 256> kInvSbox = Tables::kInverseSbox;

constexpr std::uint8_t kRcon[10] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1b, 0x36};

inline std::uint32_t Load(const std::uint8_t* p) noexcept {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

inline void Store(std::uint8_t* p, std::uint32_t v) noexcept {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

inline std::uint32_t B0(std::uint32_t v) noexcept { return v & 0xff; }
inline std::uint32_t B1(std::uint32_t v) noexcept { return (v >> 8) & 0xff; }
inline std::uint32_t B2(std::uint32_t v) noexcept { return (v >> 16) & 0xff; }
inline std::uint32_t B3(std::uint32_t v) noexcept { return v >> 24; }

inline std::uint32_t SubWord(std::uint32_t w) noexcept {
  return std::uint32_t{kSbox[B0(w)]} | (std::uint32_t{kSbox[B1(w)]} << 8) | (std::uint32_t{kSbox[B2(w)]} << 16) |
         (std::uint32_t{kSbox[B3(w)]} << 24);
}

inline std::uint32_t InvMixColumn(std::uint32_t w) noexcept {
  // The decryption tables include the inverse S-box; the S-box in front cancels it.
  return kTd0[kSbox[B0(w)]] ^ kTd1[kSbox[B1(w)]] ^ kTd2[kSbox[B2(w)]] ^ kTd3[kSbox[B3(w)]];
}

// One full round: SubBytes, ShiftRows, MixColumns and AddRoundKey on the column words.
#define AES_ENCRYPT_ROUND(rk, a0, a1, a2, a3, b0, b1, b2, b3)                            \
  b0 = kTe0[B0(a0)] ^ kTe1[B1(a1)] ^ kTe2[B2(a2)] ^ kTe3[B3(a3)] ^ (rk)[0];              \
  b1 = kTe0[B0(a1)] ^ kTe1[B1(a2)] ^ kTe2[B2(a3)] ^ kTe3[B3(a0)] ^ (rk)[1];              \
  b2 = kTe0[B0(a2)] ^ kTe1[B1(a3)] ^ kTe2[B2(a0)] ^ kTe3[B3(a1)] ^ (rk)[2];              \
  b3 = kTe0[B0(a3)] ^ kTe1[B1(a0)] ^ kTe2[B2(a1)] ^ kTe3[B3(a2)] ^ (rk)[3]

#define AES_DECRYPT_ROUND(rk, a0, a1, a2, a3, b0, b1, b2, b3)                            \
  b0 = kTd0[B0(a0)] ^ kTd1[B1(a3)] ^ kTd2[B2(a2)] ^ kTd3[B3(a1)] ^ (rk)[0];              \
  b1 = kTd0[B0(a1)] ^ kTd1[B1(a0)] ^ kTd2[B2(a3)] ^ kTd3[B3(a2)] ^ (rk)[1];              \
  b2 = kTd0[B0(a2)] ^ kTd1[B1(a1)] ^ kTd2[B2(a0)] ^ kTd3[B3(a3)] ^ (rk)[2];              \
  b3 = kTd0[B0(a3)] ^ kTd1[B1(a2)] ^ kTd2[B2(a1)] ^ kTd3[B3(a0)] ^ (rk)[3]

inline std::uint32_t LastEncrypt(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) noexcept {
  return std::uint32_t{kSbox[B0(a)]} | (std::uint32_t{kSbox[B1(b)]} << 8) | (std::uint32_t{kSbox[B2(c)]} << 16) |
         (std::uint32_t{kSbox[B3(d)]} << 24);
}

inline std::uint32_t LastDecrypt(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) noexcept {
  return std::uint32_t{kInvSbox[B0(a)]} | (std::uint32_t{kInvSbox[B1(b)]} << 8) |
         (std::uint32_t{kInvSbox[B2(c)]} << 16) | (std::uint32_t{kInvSbox[B3(d)]} << 24);
}

}  // namespace

bool ExpandEncryptKey(const std::uint8_t* key, std::size_t keyBytes, KeySchedule& enc) noexcept {
  Secure::SecureZero(&enc, sizeof enc);
  if (keyBytes % 4 != 0 || keyBytes < 16 || keyBytes > 32) {
    return false;
  }
  const int nk = static_cast<int>(keyBytes / 4);
  const int rounds = nk + 6;
  const int total = 4 * (rounds + 1);
  std::uint32_t* w = enc.words;
  for (int i = 0; i < nk; ++i) {
    w[i] = Load(key + 4 * i);
  }
  for (int i = nk; i < total; ++i) {
    std::uint32_t temp = w[i - 1];
    if (i % nk == 0) {
      // RotWord moves byte 1 to byte 0: a right rotation of a little-endian word.
      temp = SubWord((temp >> 8) | (temp << 24)) ^ kRcon[i / nk - 1];
    } else if (nk > 6 && i % nk == 4) {
      temp = SubWord(temp);
    }
    w[i] = w[i - nk] ^ temp;
  }
  enc.rounds = rounds;
  enc.valid = kScheduleValid;
  return true;
}

bool ExpandDecryptKey(const KeySchedule& enc, KeySchedule& dec) noexcept {
  Secure::SecureZero(&dec, sizeof dec);
  if (enc.valid != kScheduleValid) {
    return false;
  }
  const int rounds = enc.rounds;
  // Round keys in reverse order; the inner ones through InvMixColumns, so that decryption has
  // the same table structure as encryption.
  for (int r = 0; r <= rounds; ++r) {
    const std::uint32_t* from = enc.words + 4 * (rounds - r);
    std::uint32_t* to = dec.words + 4 * r;
    for (int j = 0; j < 4; ++j) {
      to[j] = (r == 0 || r == rounds) ? from[j] : InvMixColumn(from[j]);
    }
  }
  dec.rounds = rounds;
  dec.valid = kScheduleValid;
  return true;
}

void EncryptBlock(const KeySchedule& enc, const std::uint8_t in[16], std::uint8_t out[16]) noexcept {
  const std::uint32_t* rk = enc.words;
  std::uint32_t s0 = Load(in) ^ rk[0];
  std::uint32_t s1 = Load(in + 4) ^ rk[1];
  std::uint32_t s2 = Load(in + 8) ^ rk[2];
  std::uint32_t s3 = Load(in + 12) ^ rk[3];
  std::uint32_t t0, t1, t2, t3;
  // Nine full rounds are common to every key length; longer keys add pairs of rounds.
  AES_ENCRYPT_ROUND(rk + 4, s0, s1, s2, s3, t0, t1, t2, t3);
  AES_ENCRYPT_ROUND(rk + 8, t0, t1, t2, t3, s0, s1, s2, s3);
  AES_ENCRYPT_ROUND(rk + 12, s0, s1, s2, s3, t0, t1, t2, t3);
  AES_ENCRYPT_ROUND(rk + 16, t0, t1, t2, t3, s0, s1, s2, s3);
  AES_ENCRYPT_ROUND(rk + 20, s0, s1, s2, s3, t0, t1, t2, t3);
  AES_ENCRYPT_ROUND(rk + 24, t0, t1, t2, t3, s0, s1, s2, s3);
  AES_ENCRYPT_ROUND(rk + 28, s0, s1, s2, s3, t0, t1, t2, t3);
  AES_ENCRYPT_ROUND(rk + 32, t0, t1, t2, t3, s0, s1, s2, s3);
  AES_ENCRYPT_ROUND(rk + 36, s0, s1, s2, s3, t0, t1, t2, t3);
  rk += 40;
  for (int r = 10; r < enc.rounds; ++r) {
    AES_ENCRYPT_ROUND(rk, t0, t1, t2, t3, s0, s1, s2, s3);
    t0 = s0;
    t1 = s1;
    t2 = s2;
    t3 = s3;
    rk += 4;
  }
  Store(out, LastEncrypt(t0, t1, t2, t3) ^ rk[0]);
  Store(out + 4, LastEncrypt(t1, t2, t3, t0) ^ rk[1]);
  Store(out + 8, LastEncrypt(t2, t3, t0, t1) ^ rk[2]);
  Store(out + 12, LastEncrypt(t3, t0, t1, t2) ^ rk[3]);
}

void DecryptBlock(const KeySchedule& dec, const std::uint8_t in[16], std::uint8_t out[16]) noexcept {
  const std::uint32_t* rk = dec.words;
  std::uint32_t s0 = Load(in) ^ rk[0];
  std::uint32_t s1 = Load(in + 4) ^ rk[1];
  std::uint32_t s2 = Load(in + 8) ^ rk[2];
  std::uint32_t s3 = Load(in + 12) ^ rk[3];
  std::uint32_t t0, t1, t2, t3;
  AES_DECRYPT_ROUND(rk + 4, s0, s1, s2, s3, t0, t1, t2, t3);
  AES_DECRYPT_ROUND(rk + 8, t0, t1, t2, t3, s0, s1, s2, s3);
  AES_DECRYPT_ROUND(rk + 12, s0, s1, s2, s3, t0, t1, t2, t3);
  AES_DECRYPT_ROUND(rk + 16, t0, t1, t2, t3, s0, s1, s2, s3);
  AES_DECRYPT_ROUND(rk + 20, s0, s1, s2, s3, t0, t1, t2, t3);
  AES_DECRYPT_ROUND(rk + 24, t0, t1, t2, t3, s0, s1, s2, s3);
  AES_DECRYPT_ROUND(rk + 28, s0, s1, s2, s3, t0, t1, t2, t3);
  AES_DECRYPT_ROUND(rk + 32, t0, t1, t2, t3, s0, s1, s2, s3);
  AES_DECRYPT_ROUND(rk + 36, s0, s1, s2, s3, t0, t1, t2, t3);
  rk += 40;
  for (int r = 10; r < dec.rounds; ++r) {
    AES_DECRYPT_ROUND(rk, t0, t1, t2, t3, s0, s1, s2, s3);
    t0 = s0;
    t1 = s1;
    t2 = s2;
    t3 = s3;
    rk += 4;
  }
  Store(out, LastDecrypt(t0, t3, t2, t1) ^ rk[0]);
  Store(out + 4, LastDecrypt(t1, t0, t3, t2) ^ rk[1]);
  Store(out + 8, LastDecrypt(t2, t1, t0, t3) ^ rk[2]);
  Store(out + 12, LastDecrypt(t3, t2, t1, t0) ^ rk[3]);
}

}  // namespace Aes
