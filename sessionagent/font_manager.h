// The font of the Windows property-sheet dialog, as the common-controls library carries it in
// its templates, and a dialog template given another font.
#pragma once

#include <windows.h>

#include <string>

#include "framework/dialog.h"
#include "sessionagent/font_environment.h"

namespace UI {

class CFontManager {
 public:
  enum SheetKind { kNormalSheet = 0, kWizardSheet = 1 };

  explicit CFontManager(IFontEnvironment& environment = SystemFontEnvironment()) : m_environment(environment) {}
  virtual ~CFontManager() = default;

  // The face and point size of the property sheet's template (1006, or 1020 for the wizard).
  // On a Japanese user interface with "MS UI Gothic" installed, the template of language
  // 0xFC11 comes first where the library has one. False when the library is not loaded, or the
  // template or its font is missing.
  virtual bool GetPropertySheetFont(int kind, std::u16string& face, int& pointSize);

  // Makes `dialog` come up from template `templateId` of its resource module with the face of
  // `font` and the point size of its height, with `parent`. False when the template or its
  // font is missing, or the screen's resolution is not known.
  virtual bool ApplyFont(const LOGFONTW& font, Framework::CDialog& dialog, UINT templateId, HWND parent);

 private:
  IFontEnvironment& m_environment;
};

}  // namespace UI
