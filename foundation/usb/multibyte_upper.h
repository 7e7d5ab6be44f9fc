// Upper-casing and case-blind comparison of code-page-932 text for names that the walk compares:
// driver keys, services and device descriptions. Only single-byte ASCII letters fold; the trail
// byte of a double-byte character never does (ト is 0x83 0x67, and 0x67 is 'g').
#pragma once

#include <string>
#include <string_view>

namespace USB {

std::string UpperMultiByte(std::string_view text);
bool EqualsIgnoreCaseMultiByte(std::string_view a, std::string_view b);

}  // namespace USB
