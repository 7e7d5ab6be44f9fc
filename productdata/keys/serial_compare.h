// Case-blind comparison of serial-number strings held as code-page-932 bytes.
#pragma once

#include <string_view>

namespace Quorvel::Keys {

// True when the byte can start a double-byte character in code page 932. The trail byte that
// follows it is part of the same character and must never be case-folded: 0x83 0x41 (ア) and
// 0x83 0x61 (ヂ) are two different characters although 0x41 and 0x61 are 'A' and 'a'.
constexpr bool IsCp932LeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Compares two serials character by character: a double-byte character as one unit, byte for
// byte; a single-byte letter in upper case. A lead byte without its trail byte at the end of
// the text is compared as a single byte.
bool SerialEqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace Quorvel::Keys
