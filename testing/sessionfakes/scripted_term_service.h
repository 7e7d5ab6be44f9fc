// A stand-in for the service manager's answers about the Remote Desktop service: it answers
// from a script, and its clock moves by each sleep's length (and, if asked, by a set step at
// every reading) instead of with the time.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/path/term_service.h"

namespace SessionFakes {

class CScriptedTermService : public Path::ITermService {
 public:
  bool startTypeKnown = true;
  std::uint32_t startType = 2;  // automatic
  // Per query of the running state: 1 running, 0 not yet, -1 the query fails; after the
  // script, `afterScript`.
  std::vector<int> states;
  int afterScript = 0;
  // The clock moves on by this much at every reading.
  std::uint64_t secondsPerReading = 0;

  int startTypeQueries = 0;
  int queries = 0;
  int sleeps = 0;
  std::uint64_t now = 1000;

  bool QueryStartType(std::uint32_t& type) override {
    ++startTypeQueries;
    type = startType;
    return startTypeKnown;
  }
  bool QueryRunning(bool& running) override {
    const int state = queries < static_cast<int>(states.size()) ? states[static_cast<std::size_t>(queries)] : afterScript;
    ++queries;
    if (state < 0) return false;
    running = state == 1;
    return true;
  }
  void Sleep(std::uint32_t ms) override {
    ++sleeps;
    now += ms / 1000;
  }
  std::uint64_t NowSeconds() override {
    now += secondsPerReading;
    return now;
  }
};

}  // namespace SessionFakes
