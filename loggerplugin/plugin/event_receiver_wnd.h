// The plug-in's hidden window: HalcyraAPI posts 0x8001 with an event id to it, and each
// event becomes one host record.
#pragma once

#include <windows.h>

namespace QuorvelLogger {

class CLoggerApp;

class CEventReceiverWnd {
 public:
  static constexpr UINT kEventNotifyMessage = WM_APP + 1;

  // Null on failure.
  static CEventReceiverWnd* Create(HINSTANCE module, CLoggerApp& app);
  // Destroys the window; the object deletes itself with it.
  void Destroy();
  HWND Handle() const { return m_hwnd; }

 private:
  explicit CEventReceiverWnd(CLoggerApp& app) : m_app(app) {}
  ~CEventReceiverWnd() = default;
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnEventNotify(WPARAM wParam);

  CLoggerApp& m_app;
  HWND m_hwnd = nullptr;
  HINSTANCE m_module = nullptr;
  bool m_created = false;
};

}  // namespace QuorvelLogger
