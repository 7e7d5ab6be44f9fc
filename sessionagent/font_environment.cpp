#include "sessionagent/font_environment.h"

#include <cwchar>
#include <string>

namespace UI {
namespace {

int CALLBACK FoundFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

class CSystemFontEnvironment : public IFontEnvironment {
 public:
  HMODULE CommonControls() override { return ::GetModuleHandleW(L"comctl32.dll"); }
  LANGID UserDefaultUILanguage() override { return ::GetUserDefaultUILanguage(); }
  bool IsFontFamilyInstalled(std::u16string_view face) override {
    LOGFONTW wanted = {};
    if (face.size() >= LF_FACESIZE) return false;
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(reinterpret_cast<char16_t*>(wanted.lfFaceName), face.size());
    HDC screen = ::GetDC(nullptr);
    if (screen == nullptr) return false;
    bool found = false;
    ::EnumFontFamiliesExW(screen, &wanted, &FoundFamily, reinterpret_cast<LPARAM>(&found), 0);
    ::ReleaseDC(nullptr, screen);
    return found;
  }
  bool ScreenPixelsPerInchY(int& pixels) override {
    HDC screen = ::GetDC(nullptr);
    if (screen == nullptr) return false;
    pixels = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return pixels > 0;
  }
};

}  // namespace

IFontEnvironment& SystemFontEnvironment() {
  static CSystemFontEnvironment environment;
  return environment;
}

}  // namespace UI
