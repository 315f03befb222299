#include <cstdio>
#include <cstdlib>

#include "app/HeadlessApp.h"
#include "app/LaunchOptions.h"

int main(int argc, char** argv) {
  using namespace curbside;
  ParsedCommandLine parsed = ParseCommandLine(argc, argv);
  if (parsed.exitCode) {
    std::fputs(parsed.message.c_str(), *parsed.exitCode == 0 ? stdout : stderr);
    std::fputc('\n', *parsed.exitCode == 0 ? stdout : stderr);
    return *parsed.exitCode;
  }
  LaunchOptions options = parsed.options;
  if (!options.headless) {
    // The windowed game is not built yet: play the same game headless.
    std::fprintf(stderr, "curbside: no window back end in this build; running headless\n");
    options.headless = true;
  }
  return RunHeadless(options);
}
