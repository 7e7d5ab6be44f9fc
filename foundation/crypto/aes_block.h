// Raw AES (FIPS-197) over expanded key schedules: the table-driven block functions behind
// CEnDecryptAESImp. The state is four 32-bit words, each loaded from four bytes little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Aes {

struct KeySchedule {
  std::uint32_t words[64];
  std::int32_t rounds;
  // Set only once the schedule is complete; a block function refuses a schedule without it.
  std::uint32_t valid;
};

constexpr std::uint32_t kScheduleValid = 0x41455321u;

// Key lengths of 4 to 8 words (16, 20, 24, 28 or 32 bytes). Returns false for any other length.
bool ExpandEncryptKey(const std::uint8_t* key, std::size_t keyBytes, KeySchedule& enc) noexcept;
// The decryption schedule of the equivalent inverse cipher, made from a valid encryption one.
bool ExpandDecryptKey(const KeySchedule& enc, KeySchedule& dec) noexcept;

void EncryptBlock(const KeySchedule& enc, const std::uint8_t in[16], std::uint8_t out[16]) noexcept;
void DecryptBlock(const KeySchedule& dec, const std::uint8_t in[16], std::uint8_t out[16]) noexcept;

}  // namespace Aes
