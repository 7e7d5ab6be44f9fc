#include "foundation/event/device_change_receive_wnd.h"

#include <dbt.h>

namespace UI {

bool CDeviceChangeReceiveWnd::Create(int registerFlag, HWND parent) {
  const RECT rect = {-1, -1, 1, 1};
  if (!CWindow::Create(nullptr, nullptr, 0, rect, parent, 0)) return false;
  if (registerFlag == 1) {
    DEV_BROADCAST_DEVICEINTERFACE_A filter = {};
    static_assert(sizeof filter == 32, "the filter the system expects");
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    m_notification.Reset(::RegisterDeviceNotificationA(Handle(), &filter,
                                                       DEVICE_NOTIFY_WINDOW_HANDLE | DEVICE_NOTIFY_ALL_INTERFACE_CLASSES));
  }
  return true;
}

bool CDeviceChangeReceiveWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message != WM_DEVICECHANGE) return false;
  if (!Fire(CEventDeviceChange(static_cast<std::uint32_t>(wParam), static_cast<std::uintptr_t>(lParam)))) {
    // A listener destroyed the window, and with it this object.
    result = 0;
    return true;
  }
  result = DefaultProc(message, wParam, lParam);
  return true;
}

void CDeviceChangeReceiveWnd::PostNcDestroy() {
  m_notification.Reset();
  delete this;
}

}  // namespace UI
