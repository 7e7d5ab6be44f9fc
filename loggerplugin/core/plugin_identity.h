// The plug-in's GUID and the information block the host reads first. The GUID marks every
// record the plug-in sends and is how it recognises its own records later.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace QuorvelLogger {

// {7C639478-EA2E-4DE3-9B7E-A9B8A70B13FE} in the Windows GUID layout.
inline constexpr std::array<uint8_t, 16> kPluginGuid = {0x78, 0x94, 0x63, 0x7C, 0x2E, 0xEA, 0xE3, 0x4D,
                                                        0x9B, 0x7E, 0xA9, 0xB8, 0xA7, 0x0B, 0x13, 0xFE};

inline constexpr size_t kPluginInfoSize = 32;

std::array<uint8_t, kPluginInfoSize> PluginInfoBlock();

}  // namespace QuorvelLogger
