#include "loggerplugin/plugin/event_receiver_wnd.h"

#include <cstring>
#include <string>

#include "loggerplugin/core/log_settings.h"
#include "loggerplugin/core/plugin_identity.h"
#include "loggerplugin/plugin/alog_host_api.h"
#include "loggerplugin/plugin/logger_app.h"
#include "loggerplugin/plugin/settings_store.h"

namespace QuorvelLogger {

namespace {

int32_t CurrentUnixTime() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const int64_t ticks = (int64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
  return static_cast<int32_t>((ticks - 116444736000000000LL) / 10000000LL);
}

}  // namespace

CEventReceiverWnd* CEventReceiverWnd::Create(CLoggerApp& app) {
  const std::string windowClass = Framework::RegisterWindowClass(CS_HREDRAW | CS_VREDRAW);
  if (windowClass.empty()) return nullptr;
  auto* self = new CEventReceiverWnd(app);
  if (!self->CreateEx(WS_EX_TOOLWINDOW, windowClass.c_str(), "", 0, RECT{-100, -100, -99, -99}, nullptr, 0)) {
    delete self;
    return nullptr;
  }
  return self;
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

bool CEventReceiverWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  if (message != kEventNotifyMessage) return false;
  // A record that cannot be made is dropped; the window's base keeps the failure to itself.
  result = OnEventNotify(wParam);
  return true;
}

}  // namespace QuorvelLogger
