// The operating system's cryptographic random source: BCryptGenRandom on Windows, getrandom
// natively. There is no weaker fallback: a failure is an exception.
#pragma once

#include <cstddef>

namespace Secure {

// Fills n bytes at p. Throws std::runtime_error when the source fails.
void GenerateRandom(void* p, std::size_t n);

// The signature of a random source, so that owners of keys can be given a failing one in tests.
using RandomSource = void (*)(void* p, std::size_t n);

}  // namespace Secure
