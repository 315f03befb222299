/*
 * Reports the progress of a long run in one of two ways, chosen once by whether the stream is a
 * terminal. Update expects a running count that does not exceed the total, and Finish moves the
 * cursor off the bar.
 */
#include "designer/ProgressBar.h"

#include <fmt/format.h>
#include <unistd.h>

namespace curbside {

namespace {

constexpr int kBarWidth = 30;
constexpr double kRedrawSeconds = 0.1;

}  // namespace

// A total below 1 becomes 1, so Update can divide by it.
ProgressBar::ProgressBar(std::int64_t total, std::FILE* out)
    : total_(total < 1 ? 1 : total), out_(out), terminal_(::isatty(::fileno(out)) != 0) {}

void ProgressBar::Update(std::int64_t done, double seconds) {
  if (terminal_) {
    // Limits redraws to about ten a second, but lets the last update through so that the bar ends
    // full.
    if (done < total_ && seconds - lastDraw_ < kRedrawSeconds) return;
    lastDraw_ = seconds;
    const int filled = static_cast<int>(kBarWidth * done / total_);
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
    const double left = rate > 0 ? static_cast<double>(total_ - done) / rate : 0.0;
    std::fputs(fmt::format("\r[{}{}] {}/{} plays, {:.0f} s, about {:.0f} s left ", std::string(filled, '#'),
                           std::string(kBarWidth - filled, '.'), done, total_, seconds, left)
                   .c_str(),
               out_);
    std::fflush(out_);
    drawn_ = true;
    return;
  }
  // Integer division: 25 of 100 gives tenth 2. A jump over several tenths prints a single line.
  const int tenth = static_cast<int>(10 * done / total_);
  if (tenth <= lastTenth_) return;
  lastTenth_ = tenth;
  std::fputs(fmt::format("simulate: {}/{} plays, {:.1f} s\n", done, total_, seconds).c_str(), out_);
}

void ProgressBar::Finish() {
  if (terminal_ && drawn_) std::fputc('\n', out_);
  drawn_ = false;
}

}  // namespace curbside
