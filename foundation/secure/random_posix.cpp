/*
 * Fills the buffer with getrandom in a loop, since a call may deliver fewer bytes than asked for
 * or be interrupted by a signal before delivering any.
 */
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

#include "foundation/secure/random.h"

namespace Secure {

void GenerateRandom(void* p, std::size_t n) {
  auto* out = static_cast<unsigned char*>(p);
  while (n > 0) {
    const ssize_t got = ::getrandom(out, n, 0);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw std::runtime_error("getrandom failed");
    }
    out += got;
    n -= static_cast<std::size_t>(got);
  }
}

}  // namespace Secure
