// A message-only window of the password dialog's thread whose one message runs a callback
// there. Other threads post it to hand work to the dialog's thread; it carries nothing.
#pragma once

#include <windows.h>

#include <functional>

#include "framework/window.h"

namespace CredentialProvider {

class CWakeUpWindow : public Framework::CWindow {
 public:
  static constexpr UINT kWakeUp = WM_APP + 1;

  explicit CWakeUpWindow(std::function<void()> onWakeUp) : m_onWakeUp(std::move(onWakeUp)) {}
  ~CWakeUpWindow() override { DestroyWindow(); }

  // On the thread that is to run the callback.
  bool Create();

 protected:
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  std::function<void()> m_onWakeUp;
};

}  // namespace CredentialProvider
