// Milliseconds on the performance counter, for the transcript's times and the benchmarks.
#pragma once

#include <windows.h>

namespace Demo {

inline double NowMs() {
  static const double perMs = [] {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / perMs;
}

}  // namespace Demo
