// The main of every test program. Beyond running the tests it refuses two silent passes: a
// program in which no test ran, and a Windows program that does not run in code page 932
// (every multibyte path and text of the product assumes it).
#include <gtest/gtest.h>

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
#ifdef _WIN32
  const UINT acp = GetACP();
  if (acp != 932) {
    std::fprintf(stderr, "FATAL: the ANSI code page is %u, not 932: run under tools/wine-run\n", acp);
    return 3;
  }
  // A crash must end the program, not wait for a dialog nobody will answer.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
#endif
  const int rc = RUN_ALL_TESTS();
  const auto* unit = ::testing::UnitTest::GetInstance();
  if (unit->test_to_run_count() == 0) {
    std::fprintf(stderr, "FATAL: no test ran\n");
    return 4;
  }
  if (unit->skipped_test_count() != 0) {
    std::fprintf(stderr, "FATAL: %d test(s) were skipped; every test must run\n", unit->skipped_test_count());
    return 5;
  }
  return rc;
}
