#pragma once

namespace curbside {

// `curbside solve LEVEL... [--seed N] [--time S] [--json FILE] [--script FILE | --scripts DIR]`
// (arguments after the word "solve"): searches the rules model for the taps that win each level
// with the most moves left and writes them as a script the game plays. Exit status 0 when every
// level was searched, 1 on bad data or a file not written, 2 on a bad command line.
int RunSolve(int argc, const char* const* argv);

}  // namespace curbside
