#include "productdata/keys/serial_compare.h"

#include <cstddef>

namespace Quorvel::Keys {
namespace {

// Only ASCII letters have case in code page 932's single-byte range; half-width katakana and
// the rest compare as they are.
constexpr unsigned char UpperAscii(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

}  // namespace

bool SerialEqualsIgnoreCase(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[j]);
    const bool doubleA = IsCp932LeadByte(ca) && i + 1 < a.size();
    const bool doubleB = IsCp932LeadByte(cb) && j + 1 < b.size();
    if (doubleA != doubleB) {
      return false;
    }
    if (doubleA) {
      if (ca != cb || a[i + 1] != b[j + 1]) {
        return false;
      }
      i += 2;
      j += 2;
      continue;
    }
    if (UpperAscii(ca) != UpperAscii(cb)) {
      return false;
    }
    ++i;
    ++j;
  }
  return i == a.size() && j == b.size();
}

}  // namespace Quorvel::Keys
