#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "foundation/secure/random.h"

namespace Secure {

void GenerateRandom(void* p, std::size_t n) {
  auto* out = static_cast<unsigned char*>(p);
  while (n > 0) {
    // The count is a ULONG; a larger request goes in pieces.
    const ULONG piece = static_cast<ULONG>(std::min<std::size_t>(n, std::numeric_limits<ULONG>::max()));
    const NTSTATUS status = ::BCryptGenRandom(nullptr, out, piece, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (status < 0) {
      throw std::runtime_error("BCryptGenRandom failed");
    }
    out += piece;
    n -= piece;
  }
}

}  // namespace Secure
