#include "foundation/crypto/md5.h"

#include <cstring>

#include "foundation/secure/wipe.h"

namespace {

inline std::uint32_t Rotl(std::uint32_t v, int n) noexcept { return (v << n) | (v >> (32 - n)); }

inline std::uint32_t LoadLe(const std::uint8_t* p) noexcept {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

inline void StoreLe(std::uint8_t* p, std::uint32_t v) noexcept {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

// The auxiliary functions, arranged so that as little as possible waits for x, the value the
// previous step has just made: the step chain is what bounds MD5's speed. G's two halves never
// overlap, so its OR may be an addition: the half without x joins the sum ahead of time
// (MD5_STEP_G).
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define MD5_H(x, y, z) ((x) ^ ((y) ^ (z)))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))

// The empty asm makes a + x + t a finished value before f joins it. Left alone, the optimiser
// moves the constant to the end of the sum, onto the step chain, and costs a cycle a step.
#define MD5_STEP(f, a, b, c, d, xk, s, t) \
  (a) += (xk) + (t);                      \
  __asm__("" : "+r"(a));                  \
  (a) += f((b), (c), (d));                \
  (a) = Rotl((a), (s)) + (b)

#define MD5_STEP_G(a, b, c, d, xk, s, t)  \
  (a) += (xk) + (t) + ((c) & ~(d));       \
  __asm__("" : "+r"(a));                  \
  (a) += (b) & (d);                       \
  (a) = Rotl((a), (s)) + (b)

void Transform(std::uint32_t state[4], const std::uint8_t block[64]) noexcept {
  // Message words straight from the block, never copied to a local array that would need wiping.
  const auto x = [block](int k) noexcept { return LoadLe(block + 4 * k); };
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

  MD5_STEP(MD5_F, a, b, c, d, x(0), 7, 0xd76aa478u);
  MD5_STEP(MD5_F, d, a, b, c, x(1), 12, 0xe8c7b756u);
  MD5_STEP(MD5_F, c, d, a, b, x(2), 17, 0x242070dbu);
  MD5_STEP(MD5_F, b, c, d, a, x(3), 22, 0xc1bdceeeu);
  MD5_STEP(MD5_F, a, b, c, d, x(4), 7, 0xf57c0fafu);
  MD5_STEP(MD5_F, d, a, b, c, x(5), 12, 0x4787c62au);
  MD5_STEP(MD5_F, c, d, a, b, x(6), 17, 0xa8304613u);
  MD5_STEP(MD5_F, b, c, d, a, x(7), 22, 0xfd469501u);
  MD5_STEP(MD5_F, a, b, c, d, x(8), 7, 0x698098d8u);
  MD5_STEP(MD5_F, d, a, b, c, x(9), 12, 0x8b44f7afu);
  MD5_STEP(MD5_F, c, d, a, b, x(10), 17, 0xffff5bb1u);
  MD5_STEP(MD5_F, b, c, d, a, x(11), 22, 0x895cd7beu);
  MD5_STEP(MD5_F, a, b, c, d, x(12), 7, 0x6b901122u);
  MD5_STEP(MD5_F, d, a, b, c, x(13), 12, 0xfd987193u);
  MD5_STEP(MD5_F, c, d, a, b, x(14), 17, 0xa679438eu);
  MD5_STEP(MD5_F, b, c, d, a, x(15), 22, 0x49b40821u);

  MD5_STEP_G(a, b, c, d, x(1), 5, 0xf61e2562u);
  MD5_STEP_G(d, a, b, c, x(6), 9, 0xc040b340u);
  MD5_STEP_G(c, d, a, b, x(11), 14, 0x265e5a51u);
  MD5_STEP_G(b, c, d, a, x(0), 20, 0xe9b6c7aau);
  MD5_STEP_G(a, b, c, d, x(5), 5, 0xd62f105du);
  MD5_STEP_G(d, a, b, c, x(10), 9, 0x02441453u);
  MD5_STEP_G(c, d, a, b, x(15), 14, 0xd8a1e681u);
  MD5_STEP_G(b, c, d, a, x(4), 20, 0xe7d3fbc8u);
  MD5_STEP_G(a, b, c, d, x(9), 5, 0x21e1cde6u);
  MD5_STEP_G(d, a, b, c, x(14), 9, 0xc33707d6u);
  MD5_STEP_G(c, d, a, b, x(3), 14, 0xf4d50d87u);
  MD5_STEP_G(b, c, d, a, x(8), 20, 0x455a14edu);
  MD5_STEP_G(a, b, c, d, x(13), 5, 0xa9e3e905u);
  MD5_STEP_G(d, a, b, c, x(2), 9, 0xfcefa3f8u);
  MD5_STEP_G(c, d, a, b, x(7), 14, 0x676f02d9u);
  MD5_STEP_G(b, c, d, a, x(12), 20, 0x8d2a4c8au);

  MD5_STEP(MD5_H, a, b, c, d, x(5), 4, 0xfffa3942u);
  MD5_STEP(MD5_H, d, a, b, c, x(8), 11, 0x8771f681u);
  MD5_STEP(MD5_H, c, d, a, b, x(11), 16, 0x6d9d6122u);
  MD5_STEP(MD5_H, b, c, d, a, x(14), 23, 0xfde5380cu);
  MD5_STEP(MD5_H, a, b, c, d, x(1), 4, 0xa4beea44u);
  MD5_STEP(MD5_H, d, a, b, c, x(4), 11, 0x4bdecfa9u);
  MD5_STEP(MD5_H, c, d, a, b, x(7), 16, 0xf6bb4b60u);
  MD5_STEP(MD5_H, b, c, d, a, x(10), 23, 0xbebfbc70u);
  MD5_STEP(MD5_H, a, b, c, d, x(13), 4, 0x289b7ec6u);
  MD5_STEP(MD5_H, d, a, b, c, x(0), 11, 0xeaa127fau);
  MD5_STEP(MD5_H, c, d, a, b, x(3), 16, 0xd4ef3085u);
  MD5_STEP(MD5_H, b, c, d, a, x(6), 23, 0x04881d05u);
  MD5_STEP(MD5_H, a, b, c, d, x(9), 4, 0xd9d4d039u);
  MD5_STEP(MD5_H, d, a, b, c, x(12), 11, 0xe6db99e5u);
  MD5_STEP(MD5_H, c, d, a, b, x(15), 16, 0x1fa27cf8u);
  MD5_STEP(MD5_H, b, c, d, a, x(2), 23, 0xc4ac5665u);

  MD5_STEP(MD5_I, a, b, c, d, x(0), 6, 0xf4292244u);
  MD5_STEP(MD5_I, d, a, b, c, x(7), 10, 0x432aff97u);
  MD5_STEP(MD5_I, c, d, a, b, x(14), 15, 0xab9423a7u);
  MD5_STEP(MD5_I, b, c, d, a, x(5), 21, 0xfc93a039u);
  MD5_STEP(MD5_I, a, b, c, d, x(12), 6, 0x655b59c3u);
  MD5_STEP(MD5_I, d, a, b, c, x(3), 10, 0x8f0ccc92u);
  MD5_STEP(MD5_I, c, d, a, b, x(10), 15, 0xffeff47du);
  MD5_STEP(MD5_I, b, c, d, a, x(1), 21, 0x85845dd1u);
  MD5_STEP(MD5_I, a, b, c, d, x(8), 6, 0x6fa87e4fu);
  MD5_STEP(MD5_I, d, a, b, c, x(15), 10, 0xfe2ce6e0u);
  MD5_STEP(MD5_I, c, d, a, b, x(6), 15, 0xa3014314u);
  MD5_STEP(MD5_I, b, c, d, a, x(13), 21, 0x4e0811a1u);
  MD5_STEP(MD5_I, a, b, c, d, x(4), 6, 0xf7537e82u);
  MD5_STEP(MD5_I, d, a, b, c, x(11), 10, 0xbd3af235u);
  MD5_STEP(MD5_I, c, d, a, b, x(2), 15, 0x2ad7d2bbu);
  MD5_STEP(MD5_I, b, c, d, a, x(9), 21, 0xeb86d391u);

  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

CMd5::CMd5() noexcept { Init(); }

CMd5::~CMd5() {
  Secure::SecureZero(m_buffer, sizeof m_buffer);
}

void CMd5::Init() noexcept {
  m_bitCount[0] = 0;
  m_bitCount[1] = 0;
  m_state[0] = 0x67452301u;
  m_state[1] = 0xefcdab89u;
  m_state[2] = 0x98badcfeu;
  m_state[3] = 0x10325476u;
  std::memset(m_digest, 0, sizeof m_digest);
}

void CMd5::Update(const void* data, std::uint32_t length) noexcept {
  const std::uint32_t n = length & 0xffffu;
  if (n == 0) {
    return;
  }
  AddBytes(static_cast<const std::uint8_t*>(data), n);
}

void CMd5::AddBytes(const std::uint8_t* data, std::uint32_t n) noexcept {
  std::uint32_t index = (m_bitCount[0] >> 3) & 0x3f;
  const std::uint32_t bits = n << 3;
  m_bitCount[0] += bits;
  if (m_bitCount[0] < bits) {
    ++m_bitCount[1];
  }
  m_bitCount[1] += n >> 29;

  if (index != 0) {
    const std::uint32_t room = 64 - index;
    if (n < room) {
      std::memcpy(m_buffer + index, data, n);
      return;
    }
    std::memcpy(m_buffer + index, data, room);
    Transform(m_state, m_buffer);
    data += room;
    n -= room;
  }
  // Whole blocks straight from the caller's bytes; only a tail goes through the buffer.
  while (n >= 64) {
    Transform(m_state, data);
    data += 64;
    n -= 64;
  }
  if (n != 0) {
    std::memcpy(m_buffer, data, n);
  }
}

void CMd5::Final() noexcept {
  const std::uint32_t low = m_bitCount[0];
  const std::uint32_t high = m_bitCount[1];
  // 0x80 and zeros up to byte 56 of a block (of the next one when fewer than 9 bytes remain),
  // then the remembered bit count as words 14 and 15; written in place rather than through
  // Update, which only matters for the cost of short messages.
  std::uint32_t index = (low >> 3) & 0x3f;
  m_buffer[index++] = 0x80;
  if (index > 56) {
    std::memset(m_buffer + index, 0, 64 - index);
    Transform(m_state, m_buffer);
    index = 0;
  }
  std::memset(m_buffer + index, 0, 56 - index);
  StoreLe(m_buffer + 56, low);
  StoreLe(m_buffer + 60, high);
  Transform(m_state, m_buffer);
  for (int i = 0; i < 4; ++i) {
    StoreLe(m_digest + 4 * i, m_state[i]);
  }
  Secure::SecureZero(m_buffer, sizeof m_buffer);
}

bool CMd5::GetDigest(void* destination, std::uint32_t length) const noexcept {
  if (length < kDigestSize || destination == nullptr) {
    return false;
  }
  std::memcpy(destination, m_digest, kDigestSize);
  return true;
}
