// Case-blind search and replace in code-page-932 text.
#pragma once

#include <string>
#include <string_view>

namespace Path {

// True for the first byte of a double-byte character of code page 932.
constexpr bool IsCp932LeadByte(unsigned char c) noexcept { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The text with A-Z lowered in single-byte characters only: the second byte of a double-byte
// character can look like a letter and is left as it is.
std::string LowerSingleBytes(std::string_view text);

// Replaces every occurrence of the search text, found without regard to case and only at
// character boundaries, by the replacement. The search continues after each inserted
// replacement, so a replacement that contains the search text cannot make it loop.
void ReplaceNoCase(std::string& text, std::string_view search, std::string_view replacement);

}  // namespace Path
