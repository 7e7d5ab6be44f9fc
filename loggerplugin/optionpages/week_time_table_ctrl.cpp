/*
 * Puts the cell model into a Win32 control: mouse input and two private messages change the model,
 * and painting reads it back. The constructor prepares pen, brush and window class;
 * PreSubclassWindow places the cells once there is a window handle. A button press starts a drag
 * and captures the mouse, moves extend it with a full repaint, and letting go writes the cells.
 * Schedules go in and out through the load and store messages, whose wParam carries a pointer.
 */
#include "loggerplugin/optionpages/week_time_table_ctrl.h"

#include <windowsx.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "framework/module.h"

namespace QuorvelLogger {

using WeekTable::Point;
using WeekTable::Rect;

namespace {

RECT ToRect(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

void RegisterTableClass() {
  const HINSTANCE module = Framework::CurrentModule();
  WNDCLASSA existing = {};
  // The constructor comes here for each control, so a class already registered for this module is
  // left as it is.
  if (::GetClassInfoA(module, CNotificationWeekTimeTableCtrl::kClassName, &existing)) return;
  WNDCLASSA wc = {};
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = module;
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = CNotificationWeekTimeTableCtrl::kClassName;
  // A failure shows when the dialog cannot make its control.
  ::RegisterClassA(&wc);
}

// The cast relies on wchar_t being 16 bits wide on Windows. DT_SINGLELINE is added because
// DT_VCENTER and DT_BOTTOM work only with it, and the length of -1 requires null-terminated text.
void DrawTextAt(HDC dc, const char16_t* text, Rect r, UINT format) {
  RECT rc = ToRect(r);
  ::DrawTextW(dc, reinterpret_cast<const wchar_t*>(text), -1, &rc, format | DT_SINGLELINE | DT_NOPREFIX);
}

SIZE TextSize(HDC dc, const char16_t* text) {
  SIZE size = {};
  const int length = static_cast<int>(std::char_traits<char16_t>::length(text));
  ::GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text), length, &size);
  return size;
}

void FillWith(HDC dc, const Rect& r, HBRUSH brush) {
  const RECT rc = ToRect(r);
  ::FillRect(dc, &rc, brush);
}

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  ::MoveToEx(dc, x1, y1, nullptr);
  ::LineTo(dc, x2, y2);
}

constexpr const char16_t* kDayNames[WeekTable::kDays] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
constexpr const char16_t* kNotifyText = u"通知する";
constexpr const char16_t* kNoNotifyText = u"通知しない";

COLORREF DayColour(int day) {
  if (day == 0) return RGB(255, 0, 0);
  if (day == 6) return RGB(0, 0, 255);
  return RGB(0, 0, 0);
}

}  // namespace

CNotificationWeekTimeTableCtrl::CNotificationWeekTimeTableCtrl()
    : m_pen(::CreatePen(PS_SOLID, 1, RGB(0, 0, 0))), m_brush(::CreateSolidBrush(kOnColour)) {
  if (!m_pen || !m_brush) throw std::runtime_error("week time-table: no pen or brush");
  RegisterTableClass();
}

CNotificationWeekTimeTableCtrl::~CNotificationWeekTimeTableCtrl() = default;

void CNotificationWeekTimeTableCtrl::PreSubclassWindow() {
  RECT client = {};
  ::GetClientRect(Handle(), &client);
  // GetClientRect always gives 0, 0 as the top left, so the cell positions stay valid when the
  // control is resized.
  m_model.Layout({client.left, client.top, client.right, client.bottom});
  const HWND parent = ::GetParent(Handle());
  m_font = parent ? reinterpret_cast<HFONT>(::SendMessageA(parent, WM_GETFONT, 0, 0)) : nullptr;
}

// Frees the capture only if this window holds it, so that another window's capture survives.
void CNotificationWeekTimeTableCtrl::CancelDrag() {
  m_model.Cancel();
  if (::GetCapture() == Handle()) ::ReleaseCapture();
}

void CNotificationWeekTimeTableCtrl::RepaintAll() {
  ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// True means that result is final; false leaves the message to the caller. Both button cases run
// DefaultProc themselves first and then answer true.
bool CNotificationWeekTimeTableCtrl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = ::BeginPaint(Handle(), &ps);
      if (dc != nullptr) {
        Paint(dc);
        ::EndPaint(Handle(), &ps);
      }
      result = 0;
      return true;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased: Draw lays down its own white, and erasing beforehand
      // would flicker.
      result = TRUE;
      return true;
    case WM_PRINT:
      if (wParam != 0) Paint(reinterpret_cast<HDC>(wParam));
      result = 0;
      return true;
    case WM_LBUTTONDOWN: {
      result = DefaultProc(message, wParam, lParam);
      // Must precede Press and SetCapture, or it would discard the new drag and the new capture.
      CancelDrag();
      m_model.Press({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      ::SetCapture(Handle());
      RepaintAll();
      return true;
    }
    case WM_MOUSEMOVE:
      // Signed coordinates: with the mouse captured, a point left of or above the control is
      // negative and must select the cells towards that edge.
      if (m_model.Move({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) RepaintAll();
      return false;
    case WM_LBUTTONUP: {
      result = DefaultProc(message, wParam, lParam);
      // Has to run before CancelDrag, which would drop the drag unapplied; afterwards CancelDrag
      // only has the capture left to free. Nothing comes back if, say, Escape ended the drag
      // earlier.
      const std::optional<Rect> repaint = m_model.Release();
      if (!repaint) return true;
      CancelDrag();
      // The selection is enough here: touched cells reaching beyond it already show the drag value
      // from the last full repaint.
      const RECT area = ToRect(*repaint);
      ::RedrawWindow(Handle(), &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      return true;
    }
    case WM_CHAR:
      if (wParam == VK_ESCAPE) CancelDrag();
      return false;
    case WM_CANCELMODE:
      CancelDrag();
      return false;
    case kLoadMessage:
      if (wParam != 0) {
        // Load copies the values, so the schedule has to live only while the message is handled.
        m_model.Load(reinterpret_cast<const CWeekSchedule*>(wParam));
        ::InvalidateRect(Handle(), nullptr, TRUE);
      }
      result = 0;
      return true;
    case kStoreMessage:
      m_model.Store(reinterpret_cast<CWeekSchedule*>(wParam));
      result = 0;
      return true;
    default:
      return false;
  }
}

void CNotificationWeekTimeTableCtrl::Paint(HDC target) {
  RECT client = {};
  ::GetClientRect(Handle(), &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  CMemoryDc memory(::CreateCompatibleDC(target));
  // Made from target, because a new memory DC holds a monochrome bitmap and would yield another
  // monochrome one.
  CGdiObject bitmap(memory ? ::CreateCompatibleBitmap(target, width, height) : nullptr);
  if (!memory || !bitmap) {
    // Without an off-screen bitmap only the double buffering is lost.
    Draw(target, client);
    return;
  }
  {
    // The block destroys this selection before bitmap goes; GDI does not delete a bitmap still
    // selected into a DC.
    CSelectObject select(memory.Get(), bitmap.Get());
    Draw(memory.Get(), client);
    ::BitBlt(target, 0, 0, width, height, memory.Get(), 0, 0, SRCCOPY);
  }
}

void CNotificationWeekTimeTableCtrl::Draw(HDC dc, const RECT& client) {
  using namespace WeekTable;
  const Rect outer{client.left, client.top, client.right, client.bottom};
  // The same origin that Layout gives the cells, so headings, lines and cells line up. Cell
  // rectangles from the model already include it and must not go through inner.
  const int ox = outer.left + kFrameWidth;
  const int oy = outer.top + kFrameWidth;
  auto inner = [&](const Rect& r) { return Offset(r, ox, oy); };

  // Frame: a shadow line all round, inside it a light edge lit from the top left.
  {
    CGdiObject shadow(::CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW)));
    const RECT rc = ToRect(outer);
    if (shadow) ::FrameRect(dc, &rc, static_cast<HBRUSH>(shadow.Get()));
    const Rect edge{outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1};
    CGdiObject topLeft(::CreateSolidBrush(::GetSysColor(COLOR_ACTIVEBORDER)));
    CGdiObject bottomRight(::CreateSolidBrush(::GetSysColor(COLOR_3DLIGHT)));
    if (topLeft) {
      FillWith(dc, {edge.left, edge.top, edge.right, edge.top + 1}, static_cast<HBRUSH>(topLeft.Get()));
      FillWith(dc, {edge.left, edge.top, edge.left + 1, edge.bottom}, static_cast<HBRUSH>(topLeft.Get()));
    }
    if (bottomRight) {
      FillWith(dc, {edge.left + 1, edge.bottom - 1, edge.right, edge.bottom}, static_cast<HBRUSH>(bottomRight.Get()));
      FillWith(dc, {edge.right - 1, edge.top + 1, edge.right, edge.bottom}, static_cast<HBRUSH>(bottomRight.Get()));
    }
  }
  const HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  const HBRUSH grey = static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH));
  const HBRUSH red = static_cast<HBRUSH>(m_brush.Get());
  FillWith(dc, {ox, oy, outer.right - kFrameWidth, outer.bottom - kFrameWidth}, white);

  CSelectObject pen(dc, m_pen.Get());
  // Selected before the legend is measured, since TextSize depends on the current font.
  CSelectObject font(dc, m_font);
  ::SetBkMode(dc, TRANSPARENT);

  // The lines run in the gaps between cells, so the cells painted later do not cover them. LineTo
  // leaves out its end point, so the last row drawn is 189 below oy.
  for (int line = 0; line < kGridLines; ++line) Line(dc, ox + GridLineX(line), oy + kGridTop, ox + GridLineX(line), oy + kGridBottom);

  for (int day = 0; day < kDays; ++day) {
    ::SetTextColor(dc, DayColour(day));
    DrawTextAt(dc, kDayNames[day], inner(DayNameRect(day)), DT_CENTER | DT_VCENTER);
  }
  ::SetTextColor(dc, RGB(0, 0, 0));
  for (int hour = 0; hour < 24; ++hour) {
    std::u16string number;
    for (const char digit : std::to_string(hour)) number.push_back(static_cast<char16_t>(digit));
    DrawTextAt(dc, number.c_str(), inner(HourNumberRect(hour)), DT_LEFT | DT_BOTTOM);
  }

  for (int slot = 0; slot < kCellCount; ++slot) FillWith(dc, m_model.Cell(slot), m_model.ShownValue(slot) == 1 ? red : grey);

  // DrawFocusRect inverts pixels. Each Draw lays the background afresh, so one call is enough and
  // no earlier frame has to be undone.
  if (const std::optional<Rect> frame = m_model.DragFrame()) {
    const RECT rc = ToRect(*frame);
    ::DrawFocusRect(dc, &rc);
  }

  // Legend: squares as high as the taller of the two texts.
  const SIZE on = TextSize(dc, kNotifyText);
  const SIZE off = TextSize(dc, kNoNotifyText);
  const int c = std::max(on.cy, off.cy);
  FillWith(dc, inner({kLegendOnLeft, kLegendTop, kLegendOnLeft + c, kLegendTop + c}), red);
  // With a text height of 12 this caption starts at 31 + 12 + 7 = 50, and the second one at 103 +
  // 12 + 7 = 122.
  const int onText = kLegendOnLeft + c + kLegendTextGap;
  DrawTextAt(dc, kNotifyText, inner({onText, kLegendTop, onText + on.cx, kLegendTop + on.cy}), DT_LEFT | DT_BOTTOM);
  FillWith(dc, inner({kLegendOffLeft, kLegendTop, kLegendOffLeft + c, kLegendTop + c}), grey);
  const int offText = kLegendOffLeft + c + kLegendTextGap;
  DrawTextAt(dc, kNoNotifyText, inner({offText, kLegendTop, offText + off.cx, kLegendTop + off.cy}), DT_LEFT | DT_BOTTOM);
}

}  // namespace QuorvelLogger
