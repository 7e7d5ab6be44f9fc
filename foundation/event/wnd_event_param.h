// A window's subscription to a notifier: the window, the message it wants, and how it wants
// it delivered.
#pragma once

#include <windows.h>

namespace WndEvent {

class CParam {
 public:
  CParam() = default;
  CParam(HWND window, UINT message, int sendFlag) noexcept : m_window(window), m_message(message), m_sendFlag(sendFlag) {}
  CParam(const CParam&) = default;
  CParam& operator=(const CParam&) = default;
  virtual ~CParam() = default;

  HWND Window() const noexcept { return m_window; }
  UINT Message() const noexcept { return m_message; }
  // 1: delivered with SendMessage (the notifier waits); any other value: PostMessage.
  int SendFlag() const noexcept { return m_sendFlag; }
  bool Sends() const noexcept { return m_sendFlag == 1; }

  friend bool operator==(const CParam& a, const CParam& b) noexcept {
    return a.m_window == b.m_window && a.m_message == b.m_message && a.m_sendFlag == b.m_sendFlag;
  }

 private:
  HWND m_window = nullptr;
  UINT m_message = 0;
  int m_sendFlag = 0;
};

// The notifier role.
class CGenerator {
 public:
  virtual ~CGenerator() = default;
};

}  // namespace WndEvent
