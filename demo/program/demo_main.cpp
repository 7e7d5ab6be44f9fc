// tools/demo's program: plays a first sign-in with a key under Wine, step by step, and prints
// one line per step with the time since the key was plugged in, then one line that says
// whether every step saw what it should. The pictures of the dialogs and the tiles go to the
// folder given as the only argument. Exit status 0 only when every step passed; otherwise the
// number of the step that failed.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include "demo/scenario/sign_in_chain.h"

namespace {

void Print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fwrite("\n", 1, 1, stdout);
  std::fflush(stdout);
}

std::string Time(double sinceKeyMs) {
  char text[32];
  if (sinceKeyMs < 0) return "       --";
  std::snprintf(text, sizeof text, "+%7.3f s", sinceKeyMs / 1000.0);
  return text;
}

std::string Line(const Demo::CStepReport& report) {
  char head[64];
  std::snprintf(head, sizeof head, "%2d  %s  %-10s ", report.number, Time(report.sinceKeyMs).c_str(),
                report.title.c_str());
  return head + report.summary;
}

}  // namespace

int main(int argc, char** argv) {
  // The transcript is UTF-8 as it is, whatever the console's code page.
  _setmode(_fileno(stdout), _O_BINARY);
  if (::GetACP() != 932) {
    Print("the ANSI code page is " + std::to_string(::GetACP()) + ", not 932: run it under tools/wine-run");
    return 100;
  }
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  const std::string pictures = argc > 1 ? argv[1] : "";

  Demo::CSignInChain chain(pictures);
  for (int number = 1; number <= Demo::CSignInChain::kSteps; ++number) {
    const Demo::CStepReport report = chain.Step(number);
    Print(Line(report));
    if (!report.Passed()) {
      Print("step " + std::to_string(number) + " (" + report.title + ") did not see what it should: " +
            report.Failures());
      return number;
    }
  }
  Print("every step saw what it should (" + std::to_string(chain.Pictures().size()) + " pictures)");
  return 0;
}
