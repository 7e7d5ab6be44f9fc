#include "foundation/text/cp932.h"

namespace Text {

namespace {

template <class Fold>
std::string FoldSingleBytes(std::string_view text, Fold fold) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto byte = static_cast<unsigned char>(out[i]);
    if (IsCp932LeadByte(byte) && i + 1 < out.size()) {
      ++i;
    } else {
      out[i] = static_cast<char>(fold(byte));
    }
  }
  return out;
}

}  // namespace

std::string LowerSingleBytes(std::string_view text) {
  return FoldSingleBytes(text, [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
}

std::string UpperSingleBytes(std::string_view text) {
  return FoldSingleBytes(text, [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
}

// Letters are never lead bytes, so folding keeps every character's boundaries: equal folded
// texts are equal character by character.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && UpperSingleBytes(a) == UpperSingleBytes(b);
}

}  // namespace Text
