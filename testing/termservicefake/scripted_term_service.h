// A stand-in for the service manager's answers about the Remote Desktop service: it answers
// from a script, and each sleep moves its clock on by the sleep's length instead of waiting.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/path/term_service.h"

namespace TermServiceFake {

class CScriptedTermService : public Path::ITermService {
 public:
  bool startTypeKnown = true;
  std::uint32_t startType = 2;
  std::vector<int> states;  // per query: 1 running, 0 not yet, -1 the query fails; then 0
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
    const int state = queries < static_cast<int>(states.size()) ? states[static_cast<std::size_t>(queries)] : 0;
    ++queries;
    if (state < 0) return false;
    running = state == 1;
    return true;
  }
  void Sleep(std::uint32_t ms) override {
    ++sleeps;
    now += ms / 1000;
  }
  std::uint64_t NowSeconds() override { return now; }
};

}  // namespace TermServiceFake
