// UTF-16 names and descriptor strings of the USB stack, turned into the thread's multibyte code
// page (code page 932 in the product) without best-fit substitutes.
#pragma once

#include <string>
#include <string_view>

namespace USB {

std::string WideToMultiByte(std::u16string_view text);

}  // namespace USB
