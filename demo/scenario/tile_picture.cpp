#include "demo/scenario/tile_picture.h"

#include "framework/handle.h"
#include "framework/window.h"
#include "testing/display/display_test_support.h"

namespace Demo {

namespace {

using CGdiObject = Framework::CUniqueHandle<HGDIOBJ, &::DeleteObject>;
using CMemoryDc = Framework::CUniqueHandle<HDC, &::DeleteDC>;

constexpr int kWidth = 360;
constexpr int kHeight = 330;
constexpr int kImageTop = 24;
constexpr int kImageSize = 128;
constexpr COLORREF kBackground = RGB(0, 84, 166);

CGdiObject TileFont(bool large) {
  return CGdiObject(::CreateFontW(large ? -22 : -13, 0, 0, 0, large ? FW_NORMAL : FW_NORMAL, FALSE, FALSE, FALSE,
                                  SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                  DEFAULT_PITCH, L"Meiryo UI"));
}

class CTileWindow final : public Framework::CWindow {
 public:
  CTileWindow(HBITMAP image, const std::vector<CTileText>& texts) : m_image(image), m_texts(texts) {
    m_charSet = Framework::CharSet::Wide;
  }

  bool Make() {
    const RECT rect = {0, 0, kWidth, kHeight};
    return CreateEx(WS_EX_TOOLWINDOW, nullptr, "", WS_POPUP, rect, nullptr, 0);
  }

 protected:
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    if (message == WM_PRINTCLIENT) {
      Draw(reinterpret_cast<HDC>(wParam));
      result = 0;
      return true;
    }
    if (message == WM_PAINT) {
      PAINTSTRUCT paint;
      const HDC dc = ::BeginPaint(Handle(), &paint);
      Draw(dc);
      ::EndPaint(Handle(), &paint);
      result = 0;
      return true;
    }
    return Framework::CWindow::HandleMessage(message, wParam, lParam, result);
  }

 private:
  void Draw(HDC dc) const {
    RECT all = {0, 0, kWidth, kHeight};
    CGdiObject background(::CreateSolidBrush(kBackground));
    ::FillRect(dc, &all, static_cast<HBRUSH>(background.Get()));
    DrawImage(dc);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(255, 255, 255));
    int top = kImageTop + kImageSize + 16;
    for (const CTileText& text : m_texts) {
      CGdiObject font = TileFont(text.large);
      const HGDIOBJ old = ::SelectObject(dc, font.Get());
      RECT box = {16, top, kWidth - 16, kHeight};
      const auto* wide = reinterpret_cast<const wchar_t*>(text.text.c_str());
      const int height = ::DrawTextW(dc, wide, -1, &box, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
      ::SelectObject(dc, old);
      top += height + (text.large ? 10 : 6);
    }
  }

  void DrawImage(HDC dc) const {
    if (m_image == nullptr) return;
    BITMAP info = {};
    if (::GetObjectW(m_image, sizeof info, &info) == 0) return;
    CMemoryDc source(::CreateCompatibleDC(dc));
    if (!source) return;
    const HGDIOBJ old = ::SelectObject(source.Get(), m_image);
    ::SetStretchBltMode(dc, HALFTONE);
    ::StretchBlt(dc, (kWidth - kImageSize) / 2, kImageTop, kImageSize, kImageSize, source.Get(), 0, 0, info.bmWidth,
                 info.bmHeight, SRCCOPY);
    ::SelectObject(source.Get(), old);
  }

  HBITMAP m_image;
  std::vector<CTileText> m_texts;
};

}  // namespace

bool SaveTilePicture(HBITMAP image, const std::vector<CTileText>& texts, const std::string& path) {
  CTileWindow window(image, texts);
  if (!window.Make()) return false;
  return DisplayTest::SavePng(DisplayTest::PrintClient(window.Handle()), path);
}

}  // namespace Demo
