// Lets a test see the bytes of a heap block at the moment it is freed. The test program
// replaces the global operator new and delete (free_watch.cpp) with malloc-based ones that, for
// the one watched block, copy its first bytes aside just before freeing it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace FreeWatch {

// Watch the block that begins at p; up to 4096 of its first n bytes are captured when it is freed.
void Watch(const void* p, std::size_t n);
// Whether the watched block was freed since Watch, and its captured bytes.
bool WasFreed();
std::vector<std::uint8_t> Captured();

}  // namespace FreeWatch
