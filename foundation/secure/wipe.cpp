#include "foundation/secure/wipe.h"

#include <cstring>

namespace Secure {

void SecureZero(void* p, std::size_t n) noexcept {
  if (p == nullptr || n == 0) {
    return;
  }
  std::memset(p, 0, n);
  // The empty asm claims to read the memory behind p, so the memset above is observable and
  // cannot be dropped, even with link-time optimisation.
  __asm__ __volatile__("" : : "r"(p) : "memory");
}

void WipeStringA(std::string& s) noexcept {
  SecureZero(s.data(), s.capacity());
  s.clear();
}

void WipeStringW(std::u16string& s) noexcept {
  SecureZero(s.data(), s.capacity() * sizeof(char16_t));
  s.clear();
}

}  // namespace Secure
