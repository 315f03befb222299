/*
 * Builds the simulation page as one string: a heading, two SVG charts and a table, all drawn from
 * the same SimulationReport. Both charts turn level indices and values into coordinates through a
 * Plot, and share Axes for grid and labels and Svg for the frame. Level names and the bot name
 * pass through Escaped before they enter the markup.
 */
#include "designer/HtmlReport.h"

#include <algorithm>
#include <fmt/format.h>

namespace curbside {

namespace {

// Sizes are in SVG user units. The margins leave a plot area 820 wide and 170 high.
constexpr int kChartWidth = 900;
constexpr int kChartHeight = 300;
constexpr int kLeft = 60;
constexpr int kRight = 20;
constexpr int kTop = 20;
constexpr int kBottom = 110;  // room for the level names, turned

// Works in one pass over the input, so the ampersand of an entity it has just written is not
// escaped again. Quotes are covered too, which makes the result fit for attribute values.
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

// Where level i of n sits across the plot, and where a value of [0, top] sits up it.
struct Plot {
  std::size_t levels;
  double top;
  // The added 0.5 centres a level in its slot: with 4 levels a slot is 205 wide and level 0 sits
  // at 60 + 102.5 = 162.5. The max keeps an empty report from dividing by zero.
  double X(std::size_t i) const {
    const double inner = kChartWidth - kLeft - kRight;
    return kLeft + inner * (static_cast<double>(i) + 0.5) / static_cast<double>(std::max<std::size_t>(levels, 1));
  }
  // SVG y grows downwards, so the share is taken from 1: with a top of 100, value 0 lies at 190,
  // 50 at 105 and 100 at 20. A top of 0 puts every value on the base line.
  double Y(double value) const {
    const double inner = kChartHeight - kTop - kBottom;
    return kTop + inner * (1.0 - (top > 0 ? value / top : 0.0));
  }
};

// Draws ticks + 1 grid lines, both ends included. Labels are rounded to whole numbers, so the
// caller should pick a top that divides evenly by ticks: 100 with 4 gives 0, 25, 50, 75 and 100.
std::string Axes(const Plot& plot, const SimulationReport& report, const std::string& unit, int ticks) {
  std::string svg;
  for (int t = 0; t <= ticks; ++t) {
    const double value = plot.top * t / ticks;
    const double y = plot.Y(value);
    svg += fmt::format(R"(<line x1="{}" y1="{:.1f}" x2="{}" y2="{:.1f}" class="grid"/>)", kLeft, y,
                       kChartWidth - kRight, y);
    svg += fmt::format(R"(<text x="{}" y="{:.1f}" class="tick" text-anchor="end">{:.0f}{}</text>)", kLeft - 6, y + 4,
                       value, unit);
  }
  for (std::size_t i = 0; i < report.levels.size(); ++i) {
    const double x = plot.X(i);
    const double y = kChartHeight - kBottom + 14;
    // The name ends at its anchor and is turned about that same point, so it hangs down to the
    // left of its level. The longer raw string delimiter is needed because the text contains a
    // closing parenthesis followed by a quote.
    svg += fmt::format(R"svg(<text x="{:.1f}" y="{:.1f}" class="tick" transform="rotate(-50 {:.1f} {:.1f})" text-anchor="end">{}</text>)svg",
                       x, y, x, y, Escaped(report.levels[i].level));
  }
  return svg;
}

// Title and body are inserted as they are, the title also inside an attribute. Both callers pass a
// fixed title and finished markup.
std::string Svg(const std::string& title, const std::string& body) {
  return fmt::format(R"(<figure><figcaption>{}</figcaption><svg viewBox="0 0 {} {}" width="{}" height="{}" role="img" aria-label="{}">{}</svg></figure>)",
                     title, kChartWidth, kChartHeight, kChartWidth, kChartHeight, title, body) +
         "\n";
}

std::string DifficultyCurve(const SimulationReport& report) {
  const Plot plot{report.levels.size(), 100.0};
  std::string body = Axes(plot, report, " %", 4);
  std::string line;
  for (std::size_t i = 0; i < report.levels.size(); ++i) {
    const LevelStats& s = report.levels[i];
    // A level without plays gets no mark, but keeps its slot and name; the curve joins its
    // neighbours directly.
    if (s.plays == 0) continue;
    const double x = plot.X(i);
    // Rates are fractions from 0 to 1 and are scaled to the percent axis here. Argument 0 is used
    // twice because the interval is a vertical line.
    body += fmt::format(R"(<line x1="{0:.1f}" y1="{1:.1f}" x2="{0:.1f}" y2="{2:.1f}" class="interval"/>)", x,
                        plot.Y(100 * s.winRateLow), plot.Y(100 * s.winRateHigh));
    body += fmt::format(R"(<circle cx="{:.1f}" cy="{:.1f}" r="4" class="point"><title>{}: {:.1f} % ({:.1f} to {:.1f} %)</title></circle>)",
                        x, plot.Y(100 * s.winRate), Escaped(s.level), 100 * s.winRate, 100 * s.winRateLow,
                        100 * s.winRateHigh);
    line += fmt::format("{:.1f},{:.1f} ", x, plot.Y(100 * s.winRate));
  }
  body += fmt::format(R"(<polyline points="{}" class="curve"/>)", line);
  return Svg("Win rate per level in play order, with its 95 % interval", body);
}

std::string MovesLeftSpread(const SimulationReport& report) {
  double top = 1.0;
  // Taking back() as the largest value relies on movesLeft being sorted in ascending order.
  for (const LevelStats& s : report.levels)
    if (!s.movesLeft.empty()) top = std::max(top, static_cast<double>(s.movesLeft.back()));
  // Rounding up to a multiple of 5 gives whole labels on the 5 ticks: a largest value of 12 gives
  // 15, labelled 0, 3, 6 and so on. With no wins the start value of 1 becomes 5.
  top = std::ceil(top / 5.0) * 5.0;
  const Plot plot{report.levels.size(), top};
  std::string body = Axes(plot, report, "", 5);
  for (std::size_t i = 0; i < report.levels.size(); ++i) {
    const LevelStats& s = report.levels[i];
    // Only p50 is tested, yet p5 and p95 are dereferenced below, so the three must be set
    // together.
    if (!s.movesLeftP50) continue;
    const double x = plot.X(i);
    // A rect starts at its upper edge, which is p95. With a top of 15, p95 = 12 lies at 54 and p5
    // = 3 at 156, giving a height of 102. The minimum of 1 keeps the bar visible when both are
    // equal.
    body += fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="14" height="{:.1f}" class="spread"/>)", x - 7,
                        plot.Y(*s.movesLeftP95), std::max(1.0, plot.Y(*s.movesLeftP5) - plot.Y(*s.movesLeftP95)));
    body += fmt::format(R"(<line x1="{:.1f}" y1="{:.1f}" x2="{:.1f}" y2="{:.1f}" class="median"><title>{}: p5 {}, p50 {}, p95 {}</title></line>)",
                        x - 9, plot.Y(*s.movesLeftP50), x + 9, plot.Y(*s.movesLeftP50), Escaped(s.level),
                        *s.movesLeftP5, *s.movesLeftP50, *s.movesLeftP95);
  }
  return Svg("Moves left at a win: p5 to p95, the line at p50", body);
}

std::string Cell(const std::optional<std::int32_t>& value) { return value ? std::to_string(*value) : "-"; }

std::string Table(const SimulationReport& report) {
  std::string html =
      "<table><thead><tr><th>Level</th><th>Plays</th><th>Wins</th><th>Win rate</th><th>95 % interval</th>"
      "<th>Moves left p5</th><th>p50</th><th>p95</th><th>Taps p50</th><th>Game seconds p50</th>";
  for (const std::string& cause : LevelStats::Causes()) html += "<th>" + cause + "</th>";
  html += "<th>Fail-safes per play</th></tr></thead><tbody>\n";
  // Unlike the charts, the table keeps a row for levels without plays or wins; missing percentiles
  // show as a dash.
  for (const LevelStats& s : report.levels) {
    html += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td><td>{:.1f} %</td><td>{:.1f} to {:.1f} %</td>", Escaped(s.level),
                        s.plays, s.wins, 100 * s.winRate, 100 * s.winRateLow, 100 * s.winRateHigh);
    html += fmt::format("<td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{:.1f}</td>", Cell(s.movesLeftP5),
                        Cell(s.movesLeftP50), Cell(s.movesLeftP95), s.tapsP50, s.gameSecondsP50);
    // Walks Causes() in the same order as the header, which keeps counts under their headings.
    // Each cause needs an entry in failures, even for a count of zero, because at() throws on a
    // missing key.
    for (const std::string& cause : LevelStats::Causes()) html += fmt::format("<td>{}</td>", s.failures.at(cause));
    html += fmt::format("<td>{:.2f}</td></tr>\n", s.failSafesPerPlay);
  }
  return html + "</tbody></table>\n";
}

// The class names must match those written by the chart functions. The text is concatenated, not
// passed to fmt::format, so its braces stay single.
constexpr const char* kStyle = R"(
body { font-family: sans-serif; margin: 2em; color: #222; }
h1 { font-size: 1.4em; }
figure { margin: 1em 0 2em 0; }
figcaption { font-weight: bold; margin-bottom: 0.3em; }
svg { background: #fafafa; border: 1px solid #ddd; max-width: 100%; height: auto; }
.grid { stroke: #ddd; stroke-width: 1; }
.tick { font-size: 11px; fill: #555; }
.curve { fill: none; stroke: #2a6fbb; stroke-width: 2; }
.interval { stroke: #8db4de; stroke-width: 6; stroke-linecap: round; }
.point { fill: #2a6fbb; }
.spread { fill: #f3c37a; }
.median { stroke: #b5651d; stroke-width: 3; }
table { border-collapse: collapse; font-size: 0.9em; }
th, td { border: 1px solid #ccc; padding: 0.25em 0.5em; text-align: right; white-space: nowrap; }
th:first-child, td:first-child { text-align: left; }
thead { background: #eee; }
)";

}  // namespace

std::string HtmlReport(const SimulationReport& report) {
  std::string html = "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Curbside simulation</title>";
  html += "<style>" + std::string(kStyle) + "</style></head><body>\n";
  html += fmt::format("<h1>Curbside simulation: bot {}, {} plays per level from seed {}</h1>\n", Escaped(report.bot),
                      report.playsPerLevel, report.seed);
  if (!report.crashes.empty())
    html += fmt::format("<p><strong>{} plays crashed or hung</strong> and are not counted.</p>\n", report.crashes.size());
  html += DifficultyCurve(report);
  html += MovesLeftSpread(report);
  html += Table(report);
  return html + "</body></html>\n";
}

}  // namespace curbside
