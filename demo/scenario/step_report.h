// What one step of a played sign-in saw: a line for people (the demo's transcript) and the
// checks behind it (the test asserts each one).
#pragma once

#include <string>
#include <vector>

namespace Demo {

struct CCheck {
  std::string what;
  bool ok = false;
  std::string detail;  // what was seen instead, when it failed
};

struct CStepReport {
  int number = 0;
  std::string title;
  // What the step saw, in one line; UTF-8, never a password or a sealed value.
  std::string summary;
  // Milliseconds since the key was first plugged in; negative before that.
  double sinceKeyMs = -1;
  std::vector<CCheck> checks;

  // Records a check; answers `ok`.
  bool Check(bool ok, std::string what, std::string detail = {}) {
    checks.push_back({std::move(what), ok, std::move(detail)});
    return ok;
  }
  bool Passed() const {
    if (checks.empty()) return false;
    for (const CCheck& check : checks) {
      if (!check.ok) return false;
    }
    return true;
  }
  // The checks that failed, each with what was seen; empty when every one held.
  std::string Failures() const {
    std::string text;
    if (checks.empty()) text = "the step checked nothing";
    for (const CCheck& check : checks) {
      if (check.ok) continue;
      if (!text.empty()) text += "; ";
      text += check.what;
      if (!check.detail.empty()) text += " (" + check.detail + ")";
    }
    return text;
  }
};

}  // namespace Demo
