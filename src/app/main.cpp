/*
 * Routes the command line to one way of running and returns its exit status. A first word naming a
 * designer's tool goes straight to that tool; anything else is parsed into launch options. Play
 * then tries a window and falls through to the headless run when none opens.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/HeadlessApp.h"
#include "app/LaunchOptions.h"
#include "app/WindowedApp.h"
#include "designer/CheckCommand.h"
#include "designer/SimulateCommand.h"
#include "designer/SolveCommand.h"

int main(int argc, char** argv) {
  using namespace curbside;
  // The designer's tools are words before any option.
  if (argc > 1 && std::strcmp(argv[1], "simulate") == 0) return RunSimulate(argc - 1, argv + 1);
  if (argc > 1 && std::strcmp(argv[1], "check") == 0) return RunCheck(argc - 1, argv + 1);
  if (argc > 1 && std::strcmp(argv[1], "solve") == 0) return RunSolve(argc - 1, argv + 1);
  ParsedCommandLine parsed = ParseCommandLine(argc, argv);
  // A set exit code, even 0, ends here without play.
  if (parsed.exitCode) {
    std::fputs(parsed.message.c_str(), *parsed.exitCode == 0 ? stdout : stderr);
    std::fputc('\n', *parsed.exitCode == 0 ? stdout : stderr);
    return *parsed.exitCode;
  }
  LaunchOptions options = parsed.options;
  if (!options.headless) {
    std::string why;
    if (!WindowedAvailable(why)) {
      std::fprintf(stderr, "curbside: %s; playing headless\n", why.c_str());
    } else if (auto status = RunWindowed(options)) {
      return *status;
    } else {
      std::fprintf(stderr, "curbside: no window; playing headless\n");
    }
    // Reached only when no window played; a finished windowed run has returned its status above.
    options.headless = true;
  }
  if (!options.screenshotFile.empty())
    std::fprintf(stderr, "curbside: --screenshot needs a window; no picture in headless mode\n");
  return RunHeadless(options);
}
