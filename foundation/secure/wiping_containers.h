// The containers that hold secret bytes and text. Every block they free is zeroed first.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/secure/wiping_allocator.h"
#include "foundation/secure/wiping_string.h"

namespace Secure::STL {

// A vector keeps nothing inside its own object, so the allocator's wipe covers it: growth moves
// the bytes and zeroes the old block, destruction zeroes the last one.
using ByteVector = std::vector<std::uint8_t, allocator<std::uint8_t>>;

// UTF-16 text (a password as typed).
using WString = BasicString<char16_t>;

// Code-page-932 text.
using String = BasicString<char>;

}  // namespace Secure::STL
