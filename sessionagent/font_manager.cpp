#include "sessionagent/font_manager.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "foundation/ui/dialog_template_font.h"

namespace UI {
namespace {

constexpr WORD kNormalSheetTemplate = 1006;
constexpr WORD kWizardSheetTemplate = 1020;
// The language the library's templates use for "MS UI Gothic".
constexpr WORD kUiGothicLanguage = 0xFC11;
constexpr WORD kJapanese = 0x11;
constexpr char16_t kUiGothic[] = u"MS UI Gothic";

std::span<const std::uint8_t> TemplateBytes(HMODULE module, HRSRC found) {
  if (found == nullptr) return {};
  const HGLOBAL loaded = ::LoadResource(module, found);
  const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
  if (bytes == nullptr) return {};
  return {static_cast<const std::uint8_t*>(bytes), ::SizeofResource(module, found)};
}

}  // namespace

bool CFontManager::GetPropertySheetFont(int kind, std::u16string& face, int& pointSize) {
  const HMODULE library = m_environment.CommonControls();
  if (library == nullptr) return false;
  const WORD id = kind == kWizardSheet ? kWizardSheetTemplate : kNormalSheetTemplate;
  HRSRC found = nullptr;
  if ((m_environment.UserDefaultUILanguage() & 0x3FF) == kJapanese && m_environment.IsFontFamilyInstalled(kUiGothic))
    found = ::FindResourceExW(library, MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(id), kUiGothicLanguage);  // RT_DIALOG
  if (found == nullptr) found = ::FindResourceW(library, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5));
  CDialogFont font;
  if (!ReadDialogTemplateFont(TemplateBytes(library, found), font)) return false;
  face = font.face;
  pointSize = font.pointSize;
  return true;
}

bool CFontManager::ApplyFont(const LOGFONTW& font, Framework::CDialog& dialog, UINT templateId, HWND parent) {
  const HMODULE module = dialog.Resources();
  const std::span<const std::uint8_t> original =
      TemplateBytes(module, ::FindResourceW(module, MAKEINTRESOURCEW(templateId), MAKEINTRESOURCEW(5)));
  int pixels = 0;
  if (original.empty() || !m_environment.ScreenPixelsPerInchY(pixels)) return false;
  CDialogFont wanted;
  wanted.face.assign(reinterpret_cast<const char16_t*>(font.lfFaceName), ::wcsnlen(font.lfFaceName, LF_FACESIZE));
  wanted.pointSize = static_cast<std::uint16_t>(::MulDiv(std::abs(font.lfHeight), 72, pixels));
  std::vector<std::uint8_t> changed;
  if (!ReplaceDialogTemplateFont(original, wanted, changed)) return false;
  dialog.InitIndirect(std::move(changed));
  dialog.SetParent(parent);
  return true;
}

}  // namespace UI

