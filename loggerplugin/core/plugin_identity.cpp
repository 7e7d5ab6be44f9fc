/*
 * Lays out the information block: four 32-bit words, then the 16 GUID bytes.
 */
#include "loggerplugin/core/plugin_identity.h"

#include <algorithm>

namespace QuorvelLogger {

std::array<uint8_t, kPluginInfoSize> PluginInfoBlock() {
  std::array<uint8_t, kPluginInfoSize> block{};
  const uint32_t words[4] = {0x00040000, 0x00040000, 2, 4};
  for (int w = 0; w < 4; ++w) {
    // Shifting fixes little-endian order on every machine: 0x00040000 becomes 00 00 04 00.
    for (int b = 0; b < 4; ++b) block[static_cast<size_t>(4 * w + b)] = static_cast<uint8_t>(words[w] >> (8 * b));
  }
  std::copy(kPluginGuid.begin(), kPluginGuid.end(), block.begin() + 16);
  return block;
}

}  // namespace QuorvelLogger
