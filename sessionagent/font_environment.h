// What the dialog font depends on in the system: the loaded common-controls library whose
// property-sheet templates carry the font, the user's interface language, the installed font
// families and the screen's resolution. A seam, so both language branches can be tested.
#pragma once

#include <windows.h>

#include <string_view>

namespace UI {

class IFontEnvironment {
 public:
  virtual ~IFontEnvironment() = default;
  // The loaded comctl32.dll, or null when it is not loaded.
  virtual HMODULE CommonControls() = 0;
  // GetUserDefaultUILanguage.
  virtual LANGID UserDefaultUILanguage() = 0;
  // Whether a font family of that name is installed (any character set).
  virtual bool IsFontFamilyInstalled(std::u16string_view face) = 0;
  // LOGPIXELSY of the screen; false when there is no screen device context.
  virtual bool ScreenPixelsPerInchY(int& pixels) = 0;
};

IFontEnvironment& SystemFontEnvironment();

}  // namespace UI
