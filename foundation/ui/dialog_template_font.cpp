#include "foundation/ui/dialog_template_font.h"

#include <cstddef>
#include <optional>

namespace UI {
namespace {

constexpr std::uint32_t kSetFont = 0x40;  // DS_SETFONT
constexpr std::uint16_t kExtendedSignature = 0xFFFF;

// Where the font sits in a template, and where its items begin.
struct FontPlace {
  std::size_t pointSize;  // offset of the point size word
  std::size_t face;       // offset of the face's first unit
  std::size_t faceEnd;    // offset just past the face's terminating NUL
  std::size_t items;      // offset of the first item (DWORD aligned), at most the template's size
};

class CWordReader {
 public:
  explicit CWordReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  std::size_t Position() const { return m_position; }
  bool Skip(std::size_t count) {
    if (m_bytes.size() - m_position < count) return false;
    m_position += count;
    return true;
  }
  bool Word(std::uint16_t& value) {
    if (m_bytes.size() - m_position < 2) return false;
    value = static_cast<std::uint16_t>(m_bytes[m_position] | (m_bytes[m_position + 1] << 8));
    m_position += 2;
    return true;
  }
  bool Dword(std::uint32_t& value) {
    std::uint16_t low = 0;
    std::uint16_t high = 0;
    if (!Word(low) || !Word(high)) return false;
    value = low | (static_cast<std::uint32_t>(high) << 16);
    return true;
  }
  // A NUL-terminated UTF-16 string, the NUL included.
  bool String() {
    for (std::uint16_t unit = 1; unit != 0;) {
      if (!Word(unit)) return false;
    }
    return true;
  }
  // A menu or class: none (0), an ordinal (0xFFFF and its word) or a string.
  bool StringOrOrdinal() {
    std::uint16_t first = 0;
    if (!Word(first)) return false;
    if (first == 0) return true;
    if (first == 0xFFFF) return Skip(2);
    return String();
  }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_position = 0;
};

std::optional<FontPlace> FindFont(std::span<const std::uint8_t> bytes) {
  CWordReader reader(bytes);
  std::uint16_t version = 0;
  std::uint16_t signature = 0;
  if (!reader.Word(version) || !reader.Word(signature)) return std::nullopt;
  const bool extended = version == 1 && signature == kExtendedSignature;
  std::uint32_t style = 0;
  if (extended) {
    // helpID, exStyle, style
    if (!reader.Skip(8) || !reader.Dword(style)) return std::nullopt;
  } else {
    style = version | (static_cast<std::uint32_t>(signature) << 16);
    if (!reader.Skip(4)) return std::nullopt;  // exStyle
  }
  // item count, x, y, cx, cy
  if (!reader.Skip(10)) return std::nullopt;
  if (!reader.StringOrOrdinal() || !reader.StringOrOrdinal() || !reader.String()) return std::nullopt;
  if ((style & kSetFont) == 0) return std::nullopt;
  FontPlace place{};
  place.pointSize = reader.Position();
  // point size; in the extended layout also weight, italic and character set
  if (!reader.Skip(extended ? 6 : 2)) return std::nullopt;
  place.face = reader.Position();
  if (!reader.String()) return std::nullopt;
  place.faceEnd = reader.Position();
  const std::size_t aligned = (place.faceEnd + 3) & ~static_cast<std::size_t>(3);
  place.items = aligned < bytes.size() ? aligned : bytes.size();
  return place;
}

void PutWord(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace

bool ReadDialogTemplateFont(std::span<const std::uint8_t> dialogTemplate, CDialogFont& font) {
  const std::optional<FontPlace> place = FindFont(dialogTemplate);
  if (!place) return false;
  font.pointSize = static_cast<std::uint16_t>(dialogTemplate[place->pointSize] | (dialogTemplate[place->pointSize + 1] << 8));
  font.face.clear();
  for (std::size_t at = place->face; at + 2 < place->faceEnd; at += 2)
    font.face.push_back(static_cast<char16_t>(dialogTemplate[at] | (dialogTemplate[at + 1] << 8)));
  return true;
}

bool ReplaceDialogTemplateFont(std::span<const std::uint8_t> dialogTemplate, const CDialogFont& font,
                               std::vector<std::uint8_t>& out) {
  out.clear();
  if (font.face.find(u'\0') != std::u16string::npos) return false;
  const std::optional<FontPlace> place = FindFont(dialogTemplate);
  if (!place) return false;
  out.assign(dialogTemplate.begin(), dialogTemplate.begin() + static_cast<std::ptrdiff_t>(place->face));
  out[place->pointSize] = static_cast<std::uint8_t>(font.pointSize);
  out[place->pointSize + 1] = static_cast<std::uint8_t>(font.pointSize >> 8);
  for (char16_t unit : font.face) PutWord(out, static_cast<std::uint16_t>(unit));
  PutWord(out, 0);
  // The items keep their own alignment as long as they start on a DWORD again.
  while (out.size() % 4 != 0) out.push_back(0);
  out.insert(out.end(), dialogTemplate.begin() + static_cast<std::ptrdiff_t>(place->items), dialogTemplate.end());
  return true;
}

}  // namespace UI
