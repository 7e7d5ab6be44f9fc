#include "foundation/path/term_service.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Answers queries from a script; each sleep moves the clock on by its length.
class CScriptedService : public Path::ITermService {
 public:
  bool startTypeKnown = true;
  std::uint32_t startType = 2;
  std::vector<int> states;  // per query: 1 running, 0 not yet, -1 the query fails
  int queries = 0;
  int sleeps = 0;
  std::uint64_t now = 1000;

  bool QueryStartType(std::uint32_t& type) override {
    type = startType;
    return startTypeKnown;
  }
  bool QueryRunning(bool& running) override {
    const int state = queries < static_cast<int>(states.size()) ? states[queries] : 0;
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

TEST(TermService, EnabledForStartTypesZeroToThree) {
  for (std::uint32_t type = 0; type <= 5; ++type) {
    CScriptedService service;
    service.startType = type;
    EXPECT_EQ(Path::IsTermServiceEnabled(service), type <= 3) << type;
  }
  CScriptedService unknown;
  unknown.startTypeKnown = false;
  unknown.startType = 2;
  EXPECT_FALSE(Path::IsTermServiceEnabled(unknown));
}

TEST(TermService, WaitCases) {
  struct Case {
    const char* what;
    std::uint32_t seconds;
    std::vector<int> states;
    bool expected;
    int queries;
    int sleeps;
  };
  for (const Case& c : {
           Case{"zero seconds queries once", 0, {0, 1}, false, 1, 0},
           Case{"running at once", 5, {1}, true, 1, 0},
           Case{"running at the third query", 5, {0, 0, 1}, true, 3, 2},
           Case{"failed query ends the wait", 5, {0, -1, 1}, false, 2, 1},
           Case{"never running within the time", 3, {}, false, 4, 3},
       }) {
    CScriptedService service;
    service.states = c.states;
    EXPECT_EQ(Path::WaitForTermServiceRunning(c.seconds, service), c.expected) << c.what;
    EXPECT_EQ(service.queries, c.queries) << c.what;
    EXPECT_EQ(service.sleeps, c.sleeps) << c.what;
  }
}

}  // namespace
