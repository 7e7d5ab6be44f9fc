// The request bytes the pipe tests and their peer agree on: position- and seed-dependent, so
// a lost, doubled or reordered chunk shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace PipeTest {

inline std::vector<std::uint8_t> Pattern(std::size_t size, unsigned seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + seed * 13 + i / 251) & 0xFF);
  return bytes;
}

}  // namespace PipeTest
