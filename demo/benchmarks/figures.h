// What the Windows benchmark programs report: one figure per timed path, the median of its
// repeated runs with the fastest and slowest, against the path's target.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "demo/scenario/clock.h"

namespace DemoBench {

class CFigure {
 public:
  // `targetMs` 0: a figure without a target of its own.
  CFigure(std::string name, double targetMs) : m_name(std::move(name)), m_targetMs(targetMs) {}

  void Add(double ms) { m_samples.push_back(ms); }
  // A run that did not see what it timed.
  void Fail(const std::string& why) { m_failures.push_back(why); }
  bool Empty() const { return m_samples.empty(); }
  bool Failed() const { return !m_failures.empty(); }
  double Median() const {
    if (m_samples.empty()) return 0;
    std::vector<double> sorted = m_samples;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  }
  // True when it has samples, no failed run and, with a target, a median within it.
  bool Met() const { return !m_samples.empty() && m_failures.empty() && (m_targetMs == 0 || Median() <= m_targetMs); }

  void Print() const {
    if (m_samples.empty()) {
      std::printf("%-62s   no run saw what it timed\n", m_name.c_str());
    } else {
      const auto [low, high] = std::minmax_element(m_samples.begin(), m_samples.end());
      std::printf("%-62s %3zu runs  median %8.3f ms  (%7.3f .. %8.3f)", m_name.c_str(), m_samples.size(), Median(),
                  *low, *high);
      if (m_targetMs > 0) std::printf("  target %7.3f ms: %s", m_targetMs, Met() ? "met" : "MISSED");
      std::printf("\n");
    }
    for (const std::string& why : m_failures) std::printf("    a run failed: %s\n", why.c_str());
    std::fflush(stdout);
  }

 private:
  std::string m_name;
  double m_targetMs;
  std::vector<double> m_samples;
  std::vector<std::string> m_failures;
};

}  // namespace DemoBench
