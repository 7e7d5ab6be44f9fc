#include "loggerplugin/plugin/event_receiver_wnd.h"

#include <cstring>

#include "loggerplugin/core/log_settings.h"
#include "loggerplugin/core/plugin_identity.h"
#include "loggerplugin/plugin/alog_host_api.h"
#include "loggerplugin/plugin/logger_app.h"
#include "loggerplugin/plugin/settings_store.h"

namespace QuorvelLogger {

namespace {

constexpr char kWindowClass[] = "HalcyraLoggerEventReceiver";

int32_t CurrentUnixTime() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const int64_t ticks = (int64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
  return static_cast<int32_t>((ticks - 116444736000000000LL) / 10000000LL);
}

}  // namespace

CEventReceiverWnd* CEventReceiverWnd::Create(HINSTANCE module, CLoggerApp& app) {
  WNDCLASSA windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = &CEventReceiverWnd::WindowProc;
  windowClass.hInstance = module;
  windowClass.lpszClassName = kWindowClass;
  if (RegisterClassA(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
  auto* self = new CEventReceiverWnd(app);
  if (CreateWindowExA(WS_EX_TOOLWINDOW, kWindowClass, "", 0, -100, -100, 1, 1, nullptr, nullptr, module, self) ==
      nullptr) {
    delete self;
    UnregisterClassA(kWindowClass, module);
    return nullptr;
  }
  self->m_created = true;
  self->m_module = module;
  return self;
}

void CEventReceiverWnd::Destroy() {
  const HINSTANCE module = m_module;
  if (m_hwnd != nullptr) DestroyWindow(m_hwnd);  // deletes this object
  // A class left behind would keep a window procedure into this module after it is unloaded.
  UnregisterClassA(kWindowClass, module);
}

LRESULT CEventReceiverWnd::OnEventNotify(WPARAM wParam) {
  CEventApiLoader* api = m_app.EventApi();
  if (api == nullptr || api->GetEventData == nullptr) return 0;
  int kind = 0;
  if (!api->GetEventData(static_cast<UINT>(wParam), &kind)) return 0;
  if (!IsLogKind(kind)) return 0;
  const CPluginSettings& settings = m_app.Settings();
  const CLogItem item = settings.log.Item(kind);
  if (item.log == 0) return 0;

  _ALOGEX_DATA_V4 record = {};
  std::memcpy(record.guid, kPluginGuid.data(), kPluginGuid.size());
  record.time = CurrentUnixTime();
  const int32_t data = kind;
  record.data = &data;
  record.size = sizeof data;
  const bool notifyTime = settings.mode == 1 && IsNotifyTime(settings.notification, record.time);
  record.flags = RecordFlags(settings.mode, notifyTime, item);
  ALogEx_SendLog4(&record, 1);
  return 0;
}

LRESULT CALLBACK CEventReceiverWnd::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<CEventReceiverWnd*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    self->m_hwnd = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<CEventReceiverWnd*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
  if (message == kEventNotifyMessage) {
    try {
      return self->OnEventNotify(wParam);
    } catch (...) {
      return 0;
    }
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    self->m_hwnd = nullptr;
    // A creation that failed half-way is cleaned up by Create itself.
    if (self->m_created) delete self;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace QuorvelLogger
