#include "foundation/path/replace_no_case.h"

#include "foundation/text/cp932.h"

namespace Path {

namespace {

// The length of the character at the position; a lead byte at the very end stands alone.
size_t CharLength(std::string_view text, size_t pos) {
  return Text::IsCp932LeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

}  // namespace

void ReplaceNoCase(std::string& text, std::string_view search, std::string_view replacement) {
  if (search.empty() || text.size() < search.size()) return;
  const std::string lowered = Text::LowerSingleBytes(text);
  const std::string needle = Text::LowerSingleBytes(search);
  std::string result;
  result.reserve(text.size());
  bool replaced = false;
  for (size_t pos = 0; pos < text.size();) {
    // Both sides are parsed from a boundary, so equal bytes are equal characters and the
    // match also ends on a boundary.
    if (lowered.compare(pos, needle.size(), needle) == 0) {
      result.append(replacement);
      pos += needle.size();
      replaced = true;
      continue;
    }
    const size_t length = CharLength(text, pos);
    result.append(text, pos, length);
    pos += length;
  }
  if (replaced) text = std::move(result);
}

}  // namespace Path
