#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace curbside {

// Progress of a long run on stderr: a bar redrawn in place on a terminal, otherwise a plain line
// at every tenth of the way.
class ProgressBar {
 public:
  ProgressBar(std::int64_t total, std::FILE* out);
  void Update(std::int64_t done, double seconds);
  // Ends the bar's line (a terminal's bar stays on screen).
  void Finish();

 private:
  std::int64_t total_;
  std::FILE* out_;
  bool terminal_;
  int lastTenth_ = 0;
  double lastDraw_ = -1.0;
  bool drawn_ = false;
};

}  // namespace curbside
