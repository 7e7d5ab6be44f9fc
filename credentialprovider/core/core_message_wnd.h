// The core's own message-only window on the owner thread. Other threads reach the core through
// it by posting: the mouse hook when it saw the Ctrl+Shift+click gesture on any thread, and a
// thread whose removal emptied the listener list.
#pragma once

#include <windows.h>

#include "framework/window.h"

namespace CredentialProvider {

class ICoreMessageHandler {
 public:
  virtual ~ICoreMessageHandler() = default;
  virtual void OnGesturePosted() = 0;
  virtual void OnStopAllPosted() = 0;
};

// Made by Create; it deletes itself when its window is destroyed.
class CCoreMessageWnd : public Framework::CWindow {
 public:
  // WM_APP+1, with what happened in wParam.
  static constexpr UINT kMessage = 0x8001;
  enum : WPARAM { kGesture = 1, kStopAll = 2 };

  // None when the window cannot be made.
  static CCoreMessageWnd* Create(ICoreMessageHandler& handler);

  // Any thread. False when the window is gone.
  static bool Post(HWND window, WPARAM what) noexcept;

  // The handler is not called any more (its owner is going).
  void Detach() noexcept { m_handler = nullptr; }

 protected:
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void PostNcDestroy() override { delete this; }

 private:
  explicit CCoreMessageWnd(ICoreMessageHandler& handler) noexcept : m_handler(&handler) {}

  ICoreMessageHandler* m_handler;
};

}  // namespace CredentialProvider
