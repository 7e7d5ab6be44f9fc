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
  HWND Handle() const { return hwnd_; }

 private:
  explicit CEventReceiverWnd(CLoggerApp& app) : app_(app) {}
  ~CEventReceiverWnd() = default;
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnEventNotify(WPARAM wParam);

  CLoggerApp& app_;
  HWND hwnd_ = nullptr;
  HINSTANCE module_ = nullptr;
  bool created_ = false;
};

}  // namespace QuorvelLogger
