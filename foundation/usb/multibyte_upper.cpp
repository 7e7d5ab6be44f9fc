#include "foundation/usb/multibyte_upper.h"

namespace USB {
namespace {

constexpr bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

std::string UpperMultiByte(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (IsLeadByte(c) && i + 1 < out.size()) {
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      out[i] = static_cast<char>(c - ('a' - 'A'));
    }
  }
  return out;
}

bool EqualsIgnoreCaseMultiByte(std::string_view a, std::string_view b) {
  return a.size() == b.size() && UpperMultiByte(a) == UpperMultiByte(b);
}

}  // namespace USB
