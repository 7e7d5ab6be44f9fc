// The owner of a window's timer: killed when the owner lets go of it. A timer is named by its
// window and id together, so it does not fit the single-value handle owners of
// framework/handle.h; it follows their shape (Reset, IsValid) all the same.
#pragma once

#include <windows.h>

#include <utility>

namespace Framework {

class CWindowTimer {
 public:
  CWindowTimer() noexcept = default;
  CWindowTimer(const CWindowTimer&) = delete;
  CWindowTimer& operator=(const CWindowTimer&) = delete;
  ~CWindowTimer() { Reset(); }

  // Starts (or restarts) the timer; a timer held before is killed first. False when the system
  // refuses; nothing is held then.
  bool Set(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC proc = nullptr) noexcept {
    Reset();
    if (window == nullptr || id == 0 || ::SetTimer(window, id, elapseMs, proc) == 0) return false;
    m_window = window;
    m_id = id;
    return true;
  }

  // Kills the timer held, if any. Must run on the window's thread: no other thread can kill it.
  void Reset() noexcept {
    const UINT_PTR id = std::exchange(m_id, 0);
    const HWND window = std::exchange(m_window, nullptr);
    if (id != 0) ::KillTimer(window, id);
  }

  bool IsValid() const noexcept { return m_id != 0; }
  explicit operator bool() const noexcept { return IsValid(); }
  // The running timer's id, 0 when none runs.
  UINT_PTR Id() const noexcept { return m_id; }
  HWND Window() const noexcept { return m_window; }

 private:
  HWND m_window = nullptr;
  UINT_PTR m_id = 0;
};

}  // namespace Framework
