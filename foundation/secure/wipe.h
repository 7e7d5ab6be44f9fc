// Zeroing of memory that held secrets. A plain memset before a free is dead code to the
// optimiser and may vanish; SecureZero is guaranteed to write every byte.
#pragma once

#include <cstddef>
#include <string>

namespace Secure {

// Overwrites n bytes at p with zeros; never removed by the optimiser. p may be null when n is 0.
void SecureZero(void* p, std::size_t n) noexcept;

// Zero the characters of a class-library string (its whole block, so nothing lingers in the
// capacity beyond the current length) and empty it.
void WipeStringA(std::string& s) noexcept;
void WipeStringW(std::u16string& s) noexcept;

}  // namespace Secure
