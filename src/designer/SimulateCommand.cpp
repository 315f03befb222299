/*
 * Runs the simulate command from its arguments to its exit status: parse, prepare, run under a
 * SIGINT handler, report.
 */
#include "designer/SimulateCommand.h"

#include <csignal>
#include <cstdio>

#include "designer/Simulation.h"

namespace curbside {

namespace {

// A signal handler may portably write this type; volatile makes the run loop read it afresh.
volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

}  // namespace

int RunSimulate(int argc, const char* const* argv) {
  ParsedSimulateCommand parsed = ParseSimulateCommand(argc, argv);
  if (parsed.exitCode) {
    std::fprintf(*parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
    return *parsed.exitCode;
  }
  Simulation simulation(parsed.options);
  if (!simulation.Prepare()) return 1;
  // Ctrl-C stops the workers; what was measured by then is still reported.
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  struct sigaction previous {};
  sigaction(SIGINT, &action, &previous);
  const bool finished = simulation.Run(&interrupted);
  // Restoring the old handler before the report lets a second Ctrl-C act as it did before the run.
  sigaction(SIGINT, &previous, nullptr);
  if (!finished) std::fprintf(stderr, "simulate: stopped; the table shows the plays measured so far\n");
  const bool written = simulation.Report();
  // By shell convention 130 is 128 plus SIGINT's number, 2. It takes precedence over crashes and
  // failed writes.
  if (!finished) return 130;
  return written && simulation.Crashes().empty() ? 0 : 1;
}

}  // namespace curbside
