// Runs a callable when the scope ends, for the one-off clean-ups that have no owner type of
// their own (restoring a setting, detaching input, re-enabling a window).
#pragma once

#include <utility>

namespace Framework {

template <typename F>
class CScopeExit {
 public:
  explicit CScopeExit(F f) noexcept(noexcept(F(std::move(f)))) : m_f(std::move(f)) {}
  CScopeExit(CScopeExit&& other) noexcept(noexcept(F(std::move(other.m_f))))
      : m_f(std::move(other.m_f)), m_armed(other.m_armed) {
    other.m_armed = false;
  }
  CScopeExit(const CScopeExit&) = delete;
  CScopeExit& operator=(const CScopeExit&) = delete;
  CScopeExit& operator=(CScopeExit&&) = delete;
  // A clean-up that throws while the scope unwinds would end the program; the callable must not.
  ~CScopeExit() {
    if (m_armed) m_f();
  }
  // For the path on which the clean-up is no longer wanted (ownership handed on).
  void Dismiss() noexcept { m_armed = false; }

 private:
  F m_f;
  bool m_armed = true;
};

template <typename F>
[[nodiscard]] CScopeExit<F> ScopeExit(F f) {
  return CScopeExit<F>(std::move(f));
}

}  // namespace Framework
