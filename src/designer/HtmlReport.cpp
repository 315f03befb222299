/*
 * Builds the page as one string, top to bottom: heading, two SVG charts, the summary table and one
 * table per series. Both charts first work out a Frame from the longest level name and then a
 * Plot, which maps level indices and values to pixels for everything drawn on it. Levels, verdicts
 * and the levels within each series are matched by index alone, so they must share one order. The
 * position of a series also picks its colour, in the charts, the legend and the summary's header
 * alike.
 */
#include "designer/HtmlReport.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace curbside {

namespace {

constexpr int kChartWidth = 1100;
constexpr int kChartHeight = 260;  // the plot itself; the turned names get room below it
constexpr int kRight = 20;
constexpr int kTop = 20;
constexpr double kCharWidth = 6.2;  // [Units: px] of an 11 px sans-serif character, generously
constexpr double kTurn = 50.0;      // [Units: degrees] the names' slant

// Apart from the verdict marks' green and red.
constexpr const char* kColours[] = {"#2a6fbb", "#d68910", "#8e44ad", "#17a2b8", "#6d4c41", "#7f8c8d"};

// The colours repeat once they run out: with six of them, series 6 looks like series 0.
const char* ColourOf(std::size_t series) { return kColours[series % std::size(kColours)]; }

// Both kinds of quote are replaced as well, so the result fits attribute values as well as element
// text. Working byte by byte leaves UTF-8 names intact, since no byte of a multi-byte character
// equals one of these ASCII characters. Apply it once only, or the ampersands it writes are
// escaped again.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// The chart's frame: room on the left and below for the longest name, turned, so no name is cut.
struct Frame {
  double left = 60;
  double bottom = 40;
  int height = kChartHeight;

  // A name ends at its anchor and slants down to the left, so its length times the cosine is the
  // room needed on the left, and times the sine the room below. A name of 20 bytes counts as 124
  // px: about 80 px across, less 20, stays under the minimum of 60, while the bottom becomes 40 +
  // 95 = 135 and the whole height 394. The size is in bytes, so names outside ASCII get more room
  // than they need.
  static Frame For(const SimulationReport& report) {
    std::size_t longest = 0;
    for (const auto& level : report.levels) longest = std::max(longest, level.name.size());
    const double length = static_cast<double>(longest) * kCharWidth;
    const double radians = kTurn * 3.14159265358979 / 180.0;
    Frame frame;
    frame.left = std::max(60.0, length * std::cos(radians) - 20.0);
    frame.bottom = 40.0 + length * std::sin(radians);
    frame.height = static_cast<int>(kChartHeight + frame.bottom);
    return frame;
  }
};

// Where level i of n sits across the plot, and where a value of [0, top] sits up it.
struct Plot {
  Frame frame;
  std::size_t levels;
  double top;
  // Each level owns an equal slot and sits at its centre. With left at 60 the inner width is 1020,
  // so the first of 4 levels is at 60 + 1020 * 0.5 / 4 = 187.5. The maximum with 1 avoids a
  // division by zero for a report without levels.
  double X(std::size_t i) const {
    const double inner = kChartWidth - frame.left - kRight;
    return frame.left + inner * (static_cast<double>(i) + 0.5) / static_cast<double>(std::max<std::size_t>(levels, 1));
  }
  double Step() const { return (kChartWidth - frame.left - kRight) / static_cast<double>(std::max<std::size_t>(levels, 1)); }
  // SVG's y grows downwards, so larger values give smaller results. The inner height is 260 - 20 -
  // 30 = 210: with a top of 100, the value 100 lies at 20, 50 at 125 and 0 at 230. A top of 0 puts
  // every value on the floor instead of dividing by it.
  double Y(double value) const {
    const double inner = kChartHeight - kTop - 30;
    return kTop + inner * (1.0 - (top > 0 ? value / top : 0.0));
  }
  double Floor() const { return Y(0); }
};

// Draws ticks + 1 grid lines, counting the one at 0, so ticks must not be 0. Labels are rounded to
// whole numbers; choose a top that the ticks divide evenly, or they will not match their lines:
// 100 over 4 ticks gives 0, 25, 50, 75 and 100.
std::string Axes(const Plot& plot, const SimulationReport& report, const std::string& unit, int ticks) {
  std::string svg;
  for (int t = 0; t <= ticks; ++t) {
    const double value = plot.top * t / ticks;
    const double y = plot.Y(value);
    svg += fmt::format(R"(<line x1="{:.1f}" y1="{:.1f}" x2="{}" y2="{:.1f}" class="grid"/>)", plot.frame.left, y,
                       kChartWidth - kRight, y);
    svg += fmt::format(R"(<text x="{:.1f}" y="{:.1f}" class="tick" text-anchor="end">{:.0f}{}</text>)",
                       plot.frame.left - 6, y + 4, value, unit);
  }
  for (std::size_t i = 0; i < report.levels.size(); ++i) {
    const double x = plot.X(i);
    const double y = plot.Floor() + 30;
    // The raw string needs its own delimiter because the closing bracket and quote of the rotate
    // attribute would end a plain one. The rotation is about the text's own anchor, which keeps
    // the end of the name under its level.
    svg += fmt::format(R"svg(<text x="{:.1f}" y="{:.1f}" class="name" transform="rotate(-{} {:.1f} {:.1f})" text-anchor="end">{}</text>)svg",
                       x, y, kTurn, x, y, Escaped(report.levels[i].name));
  }
  return svg;
}

// The title goes unescaped into both the caption and an attribute, so it must be plain text
// without markup characters or quotes. The body is finished markup, in which names must already be
// escaped.
std::string Svg(const std::string& title, int height, const std::string& body) {
  return fmt::format(R"(<figure><figcaption>{}</figcaption><svg viewBox="0 0 {} {}" width="{}" height="{}" role="img" aria-label="{}">{}</svg></figure>)",
                     title, kChartWidth, height, kChartWidth, height, title, body) +
         "\n";
}

std::string Legend(const SimulationReport& report, bool withBand) {
  std::string html = R"(<p class="legend">)";
  for (std::size_t s = 0; s < report.series.size(); ++s)
    html += fmt::format(R"(<span><i style="background:{}"></i>{}</span>)", ColourOf(s), Escaped(report.series[s].bot));
  if (withBand) html += R"(<span><i class="band"></i>the novice's target band</span>)";
  html += R"(<span><i class="met"></i>meets its targets</span><span><i class="missed"></i>misses them</span></p>)";
  return html + "\n";
}

// The marks take up y 238 to 248, between the floor at 230 and the names' anchors at 260. A level
// that was not judged gets no mark, which keeps it apart from one that missed its targets; the
// misses are listed in the mark's tooltip.
std::string VerdictMarks(const Plot& plot, const SimulationReport& report) {
  std::string body;
  for (std::size_t i = 0; i < report.verdicts.size(); ++i) {
    const auto& v = report.verdicts[i];
    if (!v.judged) continue;
    std::string why = v.misses.empty() ? "meets its targets" : "misses: ";
    for (std::size_t m = 0; m < v.misses.size(); ++m) why += (m ? ", " : "") + v.misses[m];
    body += fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="10" height="10" class="{}"><title>{}: {}</title></rect>)",
                        plot.X(i) - 5, plot.Floor() + 8, v.misses.empty() ? "met" : "missed",
                        Escaped(report.levels[i].name), Escaped(why));
  }
  return body;
}

// SVG paints later elements over earlier ones, so the order of appending matters: target bands
// first, then the grid and names, then intervals, points and curves, and the verdict marks last.
std::string DifficultyCurve(const SimulationReport& report) {
  const Frame frame = Frame::For(report);
  const Plot plot{frame, report.levels.size(), 100.0};
  std::string body;
  bool bands = false;
  for (std::size_t i = 0; i < report.levels.size(); ++i) {
    const auto& target = report.levels[i].noviceTarget;
    if (!target) continue;
    bands = true;
    // The upper limit has the smaller y, so the rectangle starts there and its height is the lower
    // limit's y minus the upper's. A target of 0.4 to 0.6 runs from y 104 to y 146, 42 px high. It
    // is a full step wide, so the bands of neighbouring levels join up.
    body += fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" class="band"><title>{}: {} band, novice {:.0f} to {:.0f} %</title></rect>)",
                        plot.X(i) - plot.Step() / 2, plot.Y(100 * target->second), plot.Step(),
                        plot.Y(100 * target->first) - plot.Y(100 * target->second), Escaped(report.levels[i].name),
                        Escaped(report.levels[i].band), 100 * target->first, 100 * target->second);
  }
  body += Axes(plot, report, " %", 4);
  // One share more than there are series leaves a gap between neighbouring levels when the slots
  // are narrow, and keeps the divisor above 0 when there are no series.
  const double spreadWidth = std::min(8.0, plot.Step() / static_cast<double>(report.series.size() + 1));
  for (std::size_t s = 0; s < report.series.size(); ++s) {
    const auto& series = report.series[s];
    // Centres the group of series on the level: three series 8 px apart are shifted by -8, 0 and
    // 8, so their intervals do not hide each other.
    const double shift = (static_cast<double>(s) - (static_cast<double>(report.series.size()) - 1) / 2) * spreadWidth;
    std::string line;
    for (std::size_t i = 0; i < series.levels.size(); ++i) {
      const LevelStats& st = series.levels[i];
      // Without plays there is no rate to show. The point is left out of the curve too, which then
      // runs straight from the level before to the level after.
      if (st.plays == 0) continue;
      const double x = plot.X(i) + shift;
      body += fmt::format(R"(<line x1="{0:.1f}" y1="{1:.1f}" x2="{0:.1f}" y2="{2:.1f}" stroke="{3}" class="interval"/>)",
                          x, plot.Y(100 * st.winRateLow), plot.Y(100 * st.winRateHigh), ColourOf(s));
      body += fmt::format(R"(<circle cx="{:.1f}" cy="{:.1f}" r="3.5" fill="{}"><title>{} {}: {:.1f} % ({:.1f} to {:.1f} %)</title></circle>)",
                          x, plot.Y(100 * st.winRate), ColourOf(s), Escaped(series.bot), Escaped(st.level),
                          100 * st.winRate, 100 * st.winRateLow, 100 * st.winRateHigh);
      line += fmt::format("{:.1f},{:.1f} ", x, plot.Y(100 * st.winRate));
    }
    body += fmt::format(R"(<polyline points="{}" stroke="{}" class="curve"/>)", line, ColourOf(s));
  }
  body += VerdictMarks(plot, report);
  return Svg("Win rate per level in play order, with its 95 % interval", frame.height, body) + Legend(report, bands);
}

// The scale fits the largest p95 of all series. Starting from 1 gives a usable scale even when no
// level was won or every win left 0 moves.
std::string MovesLeftSpread(const SimulationReport& report) {
  double top = 1.0;
  for (const auto& series : report.series)
    for (const LevelStats& s : series.levels)
      if (s.movesLeftP95) top = std::max(top, static_cast<double>(*s.movesLeftP95));
  // Rounding up to a multiple of 5 makes the five ticks whole numbers: a largest p95 of 12 gives a
  // top of 15 and labels 0, 3, 6, 9, 12 and 15.
  top = std::ceil(top / 5.0) * 5.0;
  const Frame frame = Frame::For(report);
  const Plot plot{frame, report.levels.size(), top};
  std::string body = Axes(plot, report, "", 5);
  // The boxes of one level together take at most 80 % of its slot, so they stay apart from the
  // next level's.
  const double width = std::min(14.0, plot.Step() * 0.8 / static_cast<double>(report.series.size()));
  for (std::size_t b = 0; b < report.series.size(); ++b) {
    const auto& series = report.series[b];
    const double shift = (static_cast<double>(b) - (static_cast<double>(report.series.size()) - 1) / 2) * width;
    for (std::size_t i = 0; i < series.levels.size(); ++i) {
      const LevelStats& s = series.levels[i];
      // Only p50 is tested, yet p5 and p95 are dereferenced below: the three must be set or empty
      // together.
      if (!s.movesLeftP50) continue;
      const double x = plot.X(i) + shift;
      // The box hangs from p95, the higher value and so the smaller y. The minimum height of 1
      // keeps it visible when p5 equals p95.
      body += fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" fill="{}" class="spread"/>)",
                          x - width / 2, plot.Y(*s.movesLeftP95), width,
                          std::max(1.0, plot.Y(*s.movesLeftP5) - plot.Y(*s.movesLeftP95)), ColourOf(b));
      body += fmt::format(R"(<line x1="{:.1f}" y1="{:.1f}" x2="{:.1f}" y2="{:.1f}" class="median"><title>{} {}: p5 {}, p50 {}, p95 {}</title></line>)",
                          x - width / 2, plot.Y(*s.movesLeftP50), x + width / 2, plot.Y(*s.movesLeftP50),
                          Escaped(series.bot), Escaped(s.level), *s.movesLeftP5, *s.movesLeftP50, *s.movesLeftP95);
    }
  }
  return Svg("Moves left at a win: p5 to p95, the line at p50", frame.height, body);
}

// A dash tells a missing value from a real 0.
std::string Cell(const std::optional<std::int32_t>& value) { return value ? std::to_string(*value) : "-"; }

std::string VerdictCell(const SimulationReport::Verdict& v) {
  if (!v.judged) return "<td>-</td>";
  if (v.misses.empty()) return R"(<td class="yes">yes</td>)";
  std::string text;
  for (std::size_t m = 0; m < v.misses.size(); ++m) text += (m ? ", " : "") + v.misses[m];
  return R"(<td class="no">no: )" + Escaped(text) + "</td>";
}

// The cells must follow the order of the header row, and so must LevelStats::Causes(), whose order
// fills the losses column. Values that need a timed play show a dash when the level's stats are
// not timed.
std::string SeriesTable(const SimulationReport::Series& series) {
  std::string html = fmt::format("<h2>{}</h2>\n<div class=\"scroll\"><table><thead><tr>", Escaped(series.bot));
  html +=
      "<th>Level</th><th>Plays</th><th>Wins</th><th>Win rate<br>(95 %)</th><th>Moves left<br>p5 / p50 / p95</th>"
      "<th>Taps<br>p50</th><th>Game s<br>p50</th><th>Losses by cause<br>not to bus / not full / no bus / out of moves / time</th>"
      "<th>Fail-safes<br>per play</th><th>Choices<br>per tap</th><th>Wasted<br>taps</th><th>Dock<br>fills</th></tr></thead><tbody>\n";
  for (const LevelStats& s : series.levels) {
    html += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td><td>{:.1f} %<br><small>{:.1f} to {:.1f}</small></td>",
                        Escaped(s.level), s.plays, s.wins, 100 * s.winRate, 100 * s.winRateLow, 100 * s.winRateHigh);
    html += fmt::format("<td>{} / {} / {}</td><td>{}</td><td>{}</td>", Cell(s.movesLeftP5), Cell(s.movesLeftP50),
                        Cell(s.movesLeftP95), s.tapsP50, s.timed ? fmt::format("{:.1f}", s.gameSecondsP50) : "-");
    std::string causes;
    // at() throws for a missing key, so the failures must hold an entry for each cause, with 0
    // where there were none.
    for (const std::string& cause : LevelStats::Causes())
      causes += (causes.empty() ? "" : " / ") + std::to_string(s.failures.at(cause));
    html += fmt::format("<td>{}</td><td>{}</td><td>{:.2f}</td><td>{:.0f} %</td><td>{:.0f} %</td></tr>\n", causes,
                        s.timed ? fmt::format("{:.2f}", s.failSafesPerPlay) : "-", s.choicesPerTap,
                        100 * s.wastedTapShare, 100 * s.dockFilledShare);
  }
  return html + "</tbody></table></div>\n";
}

// One row per level: its hash and band, each series' win rate, the ladder and the verdict.
std::string SummaryTable(const SimulationReport& report, bool compared) {
  // Change and Ladder exclude each other: the first needs a comparison of two series or more, the
  // second several series without a comparison. The same conditions guard the header and the cells
  // below; change them together or the columns shift.
  std::string html = "<h2>Levels</h2>\n<div class=\"scroll\"><table><thead><tr><th>#</th><th>Level</th><th>Hash</th><th>Band</th>";
  for (std::size_t s = 0; s < report.series.size(); ++s)
    html += fmt::format(R"(<th><i style="background:{}"></i>{}</th>)", ColourOf(s), Escaped(report.series[s].bot));
  if (compared && report.series.size() >= 2) html += "<th>Change</th>";
  if (report.series.size() > 1 && !compared) html += "<th>Ladder</th>";
  html += "<th>Meets its targets</th></tr></thead><tbody>\n";
  for (std::size_t i = 0; i < report.levels.size(); ++i) {
    const auto& level = report.levels[i];
    html += fmt::format("<tr><td>{}</td><td>{}</td><td><code>{}</code></td><td>{}</td>", i + 1, Escaped(level.name),
                        Escaped(level.contentHash.empty() ? "-" : level.contentHash), Escaped(level.band.empty() ? "-" : level.band));
    for (const auto& series : report.series) html += fmt::format("<td>{:.1f} %</td>", 100 * series.levels[i].winRate);
    if (compared && report.series.size() >= 2) {
      const auto& a = report.series[0].levels[i];
      const auto& b = report.series[1].levels[i];
      // The two runs count as apart only when their intervals do not overlap. Runs of 40 to 50 %
      // and 55 to 65 % are apart; 40 to 50 % and 48 to 58 % are not. The change itself is the
      // second series minus the first in percentage points, so 0.45 to 0.60 reads +15.0; further
      // series are not compared.
      const bool apart = b.winRateLow > a.winRateHigh || a.winRateLow > b.winRateHigh;
      html += fmt::format("<td>{:+.1f} points{}</td>", 100 * (b.winRate - a.winRate), apart ? " (beyond the intervals)" : "");
    }
    if (report.series.size() > 1 && !compared)
      html += report.LadderHolds(i) ? R"(<td class="yes">holds</td>)" : R"(<td class="no">broken</td>)";
    html += VerdictCell(report.verdicts[i]) + "</tr>\n";
  }
  return html + "</tbody></table></div>\n";
}

// The selectors depend on the class names written by the functions above. Series colours are set
// as fill and stroke attributes, which any CSS rule overrides, so curve, interval and spread must
// not set the property that carries the colour.
constexpr const char* kStyle = R"(
body { font-family: sans-serif; margin: 1.5em; color: #222; max-width: 1160px; }
h1 { font-size: 1.4em; }
h2 { font-size: 1.1em; margin-top: 1.5em; }
.meta { color: #555; }
figure { margin: 1em 0 0.5em 0; }
figcaption { font-weight: bold; margin-bottom: 0.3em; }
svg { background: #fafafa; border: 1px solid #ddd; max-width: 100%; height: auto; }
.grid { stroke: #ddd; stroke-width: 1; }
.tick { font-size: 11px; fill: #555; }
.name { font-size: 11px; fill: #333; }
.curve { fill: none; stroke-width: 1.5; }
.interval { stroke-width: 3; stroke-linecap: round; opacity: 0.45; }
.band { fill: #dfe9f7; }
rect.met { fill: #2e9e44; }
rect.missed { fill: #c0392b; }
.spread { opacity: 0.55; }
.median { stroke: #222; stroke-width: 2; }
.legend span { margin-right: 1.2em; white-space: nowrap; }
.legend i, th i { display: inline-block; width: 0.9em; height: 0.9em; margin-right: 0.3em; vertical-align: -0.1em; }
.legend i.band { background: #dfe9f7; border: 1px solid #b8cbe6; }
.legend i.met { background: #2e9e44; }
.legend i.missed { background: #c0392b; }
.scroll { overflow-x: auto; max-width: 100%; }
table { border-collapse: collapse; font-size: 13px; }
th, td { border: 1px solid #ccc; padding: 0.2em 0.45em; text-align: right; }
th { background: #eee; font-weight: 600; vertical-align: bottom; }
td:nth-child(2), th:nth-child(2) { text-align: left; white-space: nowrap; }
td small { color: #666; }
td.yes { color: #1d6b2e; text-align: left; }
td.no { color: #a02a1e; text-align: left; }
code { font-size: 12px; }
)";

}  // namespace

std::string HtmlReport(const SimulationReport& report, const std::vector<std::string>& compared) {
  std::string html = "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Curbside simulation</title>";
  html += "<style>" + std::string(kStyle) + "</style></head><body>\n";
  std::string bots;
  // The names are joined as they are and escaped once, when the heading is written.
  for (const auto& series : report.series) bots += (bots.empty() ? "" : ", ") + series.bot;
  if (compared.empty()) {
    html += fmt::format("<h1>Curbside simulation: {} plays per level from seed {} ({})</h1>\n", report.playsPerLevel,
                        report.seed, Escaped(bots));
  } else {
    html += "<h1>Curbside simulation: two runs compared</h1>\n<ul>";
    for (std::size_t i = 0; i < compared.size(); ++i)
      html += fmt::format("<li>{}: <code>{}</code></li>", static_cast<char>('A' + i), Escaped(compared[i]));
    html += "</ul>\n";
  }
  html += fmt::format("<p class=\"meta\">build {} · {}</p>\n", Escaped(report.build.empty() ? "?" : report.build),
                      Escaped(report.date.empty() ? "?" : report.date));
  if (!report.crashes.empty())
    html += fmt::format("<p><strong>{} plays crashed or hung</strong> and are not counted.</p>\n", report.crashes.size());
  html += DifficultyCurve(report);
  html += MovesLeftSpread(report);
  html += SummaryTable(report, !compared.empty());
  for (const auto& series : report.series) html += SeriesTable(series);
  return html + "</body></html>\n";
}

}  // namespace curbside
