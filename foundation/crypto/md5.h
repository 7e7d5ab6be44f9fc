// MD5 (RFC 1321) with this system's one departure: every update takes its length modulo 65536.
// An update of n bytes digests only the first n mod 65536 of them and counts only those, so
// inputs under 64 KiB give the standard digest and larger sealed payloads carry digests made
// under this rule.
#pragma once

#include <cstdint>

class CMd5 {
 public:
  CMd5() noexcept;
  virtual ~CMd5();
  CMd5(const CMd5&) = default;
  CMd5& operator=(const CMd5&) = default;

  void Init() noexcept;
  void Update(const void* data, std::uint32_t length) noexcept;
  void Final() noexcept;
  // False, copying nothing, when length is below 16; else copies the 16 digest bytes.
  bool GetDigest(void* destination, std::uint32_t length) const noexcept;

  static constexpr std::uint32_t kDigestSize = 16;

 private:
  void AddBytes(const std::uint8_t* data, std::uint32_t n) noexcept;

  std::uint32_t m_bitCount[2];  // low word first
  std::uint32_t m_state[4];
  std::uint8_t m_buffer[64];
  std::uint8_t m_digest[16];
};
