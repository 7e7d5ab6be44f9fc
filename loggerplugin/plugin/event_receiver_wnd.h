// The plug-in's hidden window: HalcyraAPI posts 0x8001 with an event id to it, and each
// event becomes one host record. The object deletes itself with its window.
#pragma once

#include <windows.h>

#include "framework/window.h"

namespace QuorvelLogger {

class CLoggerApp;

class CEventReceiverWnd : public Framework::CWindow {
 public:
  static constexpr UINT kEventNotifyMessage = WM_APP + 1;

  // Null on failure.
  static CEventReceiverWnd* Create(CLoggerApp& app);
  // Destroys the window; the object deletes itself with it.
  void Destroy() { DestroyWindow(); }

 protected:
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void PostNcDestroy() override { delete this; }

 private:
  explicit CEventReceiverWnd(CLoggerApp& app) : m_app(app) {}
  ~CEventReceiverWnd() override = default;
  LRESULT OnEventNotify(WPARAM wParam);

  CLoggerApp& m_app;
};

}  // namespace QuorvelLogger
