/*
 * Checks the start-type test and the waiting loop against a scripted service, so no real service
 * or clock is involved. Each case gets a fresh fake, because its query and sleep counters are
 * compared exactly.
 */
#include "foundation/path/term_service.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/sessionfakes/scripted_term_service.h"

namespace {

using SessionFakes::CScriptedTermService;

TEST(TermService, EnabledForStartTypesZeroToThree) {
  for (std::uint32_t type = 0; type <= 5; ++type) {
    CScriptedTermService service;
    service.startType = type;
    EXPECT_EQ(Path::IsTermServiceEnabled(service), type <= 3) << type;
  }
  // Start type 2 alone would count as enabled, so the false here can come only from the failed
  // lookup.
  CScriptedTermService unknown;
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
  // Queries outnumber sleeps by one: three seconds without success means four queries, the last
  // after the third sleep.
  for (const Case& c : {
           Case{"zero seconds queries once", 0, {0, 1}, false, 1, 0},
           Case{"running at once", 5, {1}, true, 1, 0},
           Case{"running at the third query", 5, {0, 0, 1}, true, 3, 2},
           Case{"failed query ends the wait", 5, {0, -1, 1}, false, 2, 1},
           Case{"never running within the time", 3, {}, false, 4, 3},
       }) {
    CScriptedTermService service;
    service.states = c.states;
    EXPECT_EQ(Path::WaitForTermServiceRunning(c.seconds, service), c.expected) << c.what;
    EXPECT_EQ(service.queries, c.queries) << c.what;
    EXPECT_EQ(service.sleeps, c.sleeps) << c.what;
  }
}

}  // namespace
