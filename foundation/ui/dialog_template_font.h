// The font of a dialog template in memory, read and replaced. Both layouts are understood: the
// classic DLGTEMPLATE and the extended DLGTEMPLATEEX (version 1, signature 0xFFFF). A template
// names a font only when its style has DS_SETFONT (DS_SHELLFONT includes it).
//
// Platform-neutral: the template is only bytes here, little-endian words as the resource
// compiler writes them, with the template's start taken as DWORD aligned.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace UI {

struct CDialogFont {
  std::u16string face;
  std::uint16_t pointSize = 0;
};

// False when the template is cut short, is not a template, or names no font.
bool ReadDialogTemplateFont(std::span<const std::uint8_t> dialogTemplate, CDialogFont& font);

// A copy of the template whose font has the given face and point size; weight, italic and
// character set of an extended template, and every item, stay as they were. False, with `out`
// empty, where ReadDialogTemplateFont fails or the face holds a NUL.
bool ReplaceDialogTemplateFont(std::span<const std::uint8_t> dialogTemplate, const CDialogFont& font,
                               std::vector<std::uint8_t>& out);

}  // namespace UI
