// The shape of code page 932 text, in which the product keeps multibyte strings: a lead byte
// starts a double-byte character whose second byte, the trail byte, may look like an ASCII letter
// or a backslash and is never one. Case folding touches single-byte ASCII letters only.
#pragma once

#include <string>
#include <string_view>

namespace Text {

constexpr bool IsCp932LeadByte(unsigned char byte) noexcept {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

constexpr bool IsCp932TrailByte(unsigned char byte) noexcept {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// A-Z of single-byte characters lowered, a-z raised; everything else as it is. A lead byte at
// the very end stands alone.
std::string LowerSingleBytes(std::string_view text);
std::string UpperSingleBytes(std::string_view text);

// Equal without regard to the case of single-byte letters: a double-byte character is compared
// as one unit, byte for byte.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace Text
