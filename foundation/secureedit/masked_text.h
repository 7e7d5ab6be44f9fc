// The text logic of the masked password edit, apart from the window.
//
// The edit shows one mask character per unit of the password (a byte of code page 932 in the
// multibyte build, a UTF-16 code unit in the wide one). After the edit control changed its text,
// the units that are not masks are what was typed or pasted; the masks in front of and behind
// them stand for the password units that were kept. Masks are recognised only at character
// boundaries: in code page 932 the mask byte 0xD7 is also the trail byte of some double-byte
// characters (べ, 為), and a character split by an edit would corrupt the password.
#pragma once

#include <cstddef>
#include <string_view>

#include "foundation/text/cp932.h"

namespace SecureEdit {

template <class Char>
struct CMaskTraits;

// Multibyte build: code page 932.
template <>
struct CMaskTraits<char> {
  static constexpr char kMask = static_cast<char>(0xD7);
  static constexpr char kPlaceholder = '*';
  static bool IsLeadUnit(char c) { return Text::IsCp932LeadByte(static_cast<unsigned char>(c)); }
  static bool IsTrailUnit(char c) { return Text::IsCp932TrailByte(static_cast<unsigned char>(c)); }
};

// Wide build: UTF-16, a surrogate pair counted as one character.
template <>
struct CMaskTraits<char16_t> {
  static constexpr char16_t kMask = u'\u25CF';
  static constexpr char16_t kPlaceholder = u'\u25CF';
  static bool IsLeadUnit(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
  static bool IsTrailUnit(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
};

// Units of the character that starts at `i` (1 or 2).
template <class Char>
std::size_t CharLength(std::basic_string_view<Char> text, std::size_t i) {
  using Traits = CMaskTraits<Char>;
  if (i + 1 < text.size() && Traits::IsLeadUnit(text[i]) && Traits::IsTrailUnit(text[i + 1])) return 2;
  return 1;
}

// The character boundary at `position` or the nearest one before / after it.
template <class Char>
std::size_t BoundaryAtOrBefore(std::basic_string_view<Char> text, std::size_t position) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t next = i + CharLength(text, i);
    if (next > position) break;
    i = next;
  }
  return i < position ? i : position;
}

template <class Char>
std::size_t BoundaryAtOrAfter(std::basic_string_view<Char> text, std::size_t position) {
  std::size_t i = 0;
  while (i < position && i < text.size()) i += CharLength(text, i);
  return i < position ? position : i;
}

// True when a mask character stands at a character boundary of `text`.
template <class Char>
bool ContainsMask(std::basic_string_view<Char> text) {
  for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) {
    if (text[i] == CMaskTraits<Char>::kMask && CharLength(text, i) == 1) return true;
  }
  return false;
}

// What one change of the window text did to the password.
struct CMaskedEdit {
  enum class Kind {
    Unchanged,  // the window still shows exactly the masks of the password
    Splice,     // keep `keepFront` units, insert the text's [insertBegin, insertEnd), keep `keepBack`
    Refused,    // a mask character was typed or pasted; the password stays as it was
  };
  Kind kind = Kind::Unchanged;
  std::size_t keepFront = 0;
  std::size_t insertBegin = 0;
  std::size_t insertEnd = 0;
  std::size_t keepBack = 0;
  // Where the caret goes after the splice: right after the inserted text.
  std::size_t Caret() const { return keepFront + (insertEnd - insertBegin); }
};

// Works out the change from the new window text, the caret (start of the selection) and the
// stored password, whose length in units is the number of masks that were shown.
template <class Char>
CMaskedEdit FindEdit(std::basic_string_view<Char> text, std::size_t caret, std::basic_string_view<Char> password) {
  using Traits = CMaskTraits<Char>;
  const std::size_t n = text.size();
  const std::size_t shown = password.size();

  std::size_t leadingMasks = 0;
  bool inLeadingMasks = true;
  bool anyText = false;
  bool maskAmongText = false;
  std::size_t textEnd = 0;  // end of the last character that is not a mask
  for (std::size_t i = 0; i < n;) {
    const std::size_t length = CharLength(text, i);
    const bool mask = length == 1 && text[i] == Traits::kMask;
    if (mask) {
      if (inLeadingMasks) ++leadingMasks;
    } else {
      // A mask between two inserted characters can only have been typed or pasted.
      if (anyText && textEnd < i) maskAmongText = true;
      inLeadingMasks = false;
      anyText = true;
      textEnd = i + length;
    }
    i += length;
  }

  CMaskedEdit edit;
  if (!anyText) {
    if (n == shown) return edit;
    if (n > shown) {
      edit.kind = CMaskedEdit::Kind::Refused;
      return edit;
    }
    // Text was deleted: the masks after the caret stand for the units kept at the end.
    const std::size_t d = caret < n ? caret : n;
    edit.keepFront = d;
    edit.keepBack = n - d;
  } else {
    const std::size_t trailingMasks = n - textEnd;
    if (maskAmongText || leadingMasks + trailingMasks > shown) {
      edit.kind = CMaskedEdit::Kind::Refused;
      return edit;
    }
    edit.keepFront = leadingMasks;
    edit.keepBack = trailingMasks;
    edit.insertBegin = leadingMasks;
    edit.insertEnd = textEnd;
  }
  edit.kind = CMaskedEdit::Kind::Splice;

  // Never keep half of a character: a removed range grows to whole characters, an insertion
  // inside a character moves behind it.
  std::size_t removedBegin = edit.keepFront;
  std::size_t removedEnd = shown - edit.keepBack;
  if (removedBegin < removedEnd) {
    removedBegin = BoundaryAtOrBefore(password, removedBegin);
    removedEnd = BoundaryAtOrAfter(password, removedEnd);
  } else {
    removedBegin = removedEnd = BoundaryAtOrAfter(password, removedBegin);
  }
  edit.keepFront = removedBegin;
  edit.keepBack = shown - removedEnd;
  return edit;
}

// The password after a splice, appended to `out` (a wiping string).
template <class String, class Char>
void ApplyEdit(std::basic_string_view<Char> password, std::basic_string_view<Char> text, const CMaskedEdit& edit,
               String& out) {
  out.append(password.data(), edit.keepFront);
  out.append(text.data() + edit.insertBegin, edit.insertEnd - edit.insertBegin);
  out.append(password.data() + (password.size() - edit.keepBack), edit.keepBack);
}

}  // namespace SecureEdit
