#pragma once

namespace curbside {

// `curbside check PATH...` (arguments after the word "check"): one line per fault on stdout.
// Exit status 0 with no error (warnings allowed), 1 with any error, 2 on a bad command line.
int RunCheck(int argc, const char* const* argv);

}  // namespace curbside
