/*
 * Takes the simulate command from its arguments to an exit status. A help request or a bad command
 * line ends right after parsing, and a comparison draws its report without playing. A normal run
 * calls Prepare, Run and Report on one Simulation in that order. Ctrl-C sets a flag that Run is
 * handed, so that the report is still made from the plays measured by then.
 */
#include "designer/SimulateCommand.h"

#include <csignal>
#include <cstdio>

#include "designer/HtmlReport.h"
#include "designer/Simulation.h"
#include "platform/data/JsonFile.h"
#include <fstream>

namespace curbside {

namespace {

// A volatile sig_atomic_t is a type a signal handler may write to, which is why the handler sets
// this and does nothing else.
volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

// --compare A.json B.json: the two runs side by side in one report, nothing played.
int RunCompare(const SimulateOptions& options) {
  std::vector<nlohmann::json> runs;
  std::vector<std::string> labels;
  for (const std::string& file : options.compare) {
    DataErrors errors;
    auto json = ReadJsonFile(file, errors);
    if (!json) {
      for (const auto& m : errors.Messages()) std::fprintf(stderr, "error: %s\n", m.c_str());
      return 1;
    }
    runs.push_back(std::move(*json));
    // The label follows from the count so far: 0 gives "A", 1 gives "B".
    labels.push_back(std::string(1, static_cast<char>('A' + labels.size())));
  }
  SimulationReport report;
  std::string error;
  if (!SimulationReport::Compare(runs, labels, report, error)) {
    std::fprintf(stderr, "error: %s\n", error.c_str());
    return 1;
  }
  for (std::size_t i = 0; i < options.compare.size(); ++i)
    std::printf("%s: %s (build %s, %s)\n", labels[i].c_str(), options.compare[i].c_str(),
                runs[i].value("build", std::string("?")).c_str(), runs[i].value("date", std::string("?")).c_str());
  std::fputs(report.Table().c_str(), stdout);
  std::ofstream out(options.reportFile, std::ios::binary);
  out << HtmlReport(report, options.compare);
  // Flushing before the test brings out errors of buffered writes; a file that failed to open
  // fails here too.
  if (out.flush()) return 0;
  std::fprintf(stderr, "error: %s: cannot write\n", options.reportFile.c_str());
  return 1;
}

}  // namespace

int RunSimulate(int argc, const char* const* argv) {
  ParsedSimulateCommand parsed = ParseSimulateCommand(argc, argv);
  if (parsed.exitCode) {
    std::fprintf(*parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
    return *parsed.exitCode;
  }
  if (!parsed.options.compare.empty()) return RunCompare(parsed.options);
  Simulation simulation(parsed.options);
  if (!simulation.Prepare()) return 1;
  // Ctrl-C stops the workers; what was measured by then is still reported.
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  struct sigaction previous {};
  sigaction(SIGINT, &action, &previous);
  const bool finished = simulation.Run(&interrupted);
  // Restored before the report, so a second Ctrl-C acts as it did before the run.
  sigaction(SIGINT, &previous, nullptr);
  if (!finished) std::fprintf(stderr, "simulate: stopped; the table shows the plays measured so far\n");
  const bool written = simulation.Report();
  // An interrupt outranks the other results; 130 is 128 plus SIGINT's number, 2.
  if (!finished) return 130;
  return written && simulation.Crashes().empty() ? 0 : 1;
}

}  // namespace curbside
