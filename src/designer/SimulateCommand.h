#pragma once

namespace curbside {

// `curbside simulate ...` (arguments after the word "simulate"): plays the levels with the bot
// on worker processes, prints the summary table and writes the files asked for. Returns the
// exit status: 0 when every play was measured, 1 on bad data, a crashed play or a file not
// written, 2 on a bad command line, 130 when stopped by Ctrl-C.
int RunSimulate(int argc, const char* const* argv);

}  // namespace curbside
