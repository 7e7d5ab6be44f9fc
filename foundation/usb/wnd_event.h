// Subscriptions of windows to a notifier, and the narrow door through which notifications reach
// those windows.
#pragma once

#include <cstdint>

namespace WndEvent {

// Window handles travel as integers so that this code needs no Windows header.
using WindowHandle = std::uintptr_t;

class CParam {
 public:
  // Delivered with a sent message; any other send flag posts.
  static constexpr std::int32_t kSend = 1;
  static constexpr std::int32_t kPost = 2;

  CParam() = default;
  CParam(WindowHandle window, std::uint32_t message, std::int32_t sendFlag)
      : window(window), message(message), sendFlag(sendFlag) {}
  CParam(const CParam&) = default;
  CParam& operator=(const CParam&) = default;
  virtual ~CParam() = default;

  bool operator==(const CParam& other) const {
    return window == other.window && message == other.message && sendFlag == other.sendFlag;
  }

  WindowHandle window = 0;
  std::uint32_t message = 0;
  std::int32_t sendFlag = 0;
};

// The notifier role.
class CGenerator {
 public:
  virtual ~CGenerator() = default;
};

class IWindowMessenger {
 public:
  virtual ~IWindowMessenger() = default;
  virtual bool IsWindow(WindowHandle window) = 0;
  // Both parameters 0.
  virtual void Send(WindowHandle window, std::uint32_t message) = 0;
  virtual void Post(WindowHandle window, std::uint32_t message) = 0;
};

// IsWindow, SendMessageA and PostMessageA on Windows; elsewhere no window exists.
IWindowMessenger& DefaultWindowMessenger();

}  // namespace WndEvent
