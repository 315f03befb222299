/*
 * Compares the measured stats of a level with target ranges read from JSON and words each miss as
 * a short text. A level name leads to a band name, and the band to its ranges; the design ranges
 * apply whatever the band. The JSON is kept as loaded and looked up on each call, so absent keys
 * are handled where they are read, mostly by turning into a range with open sides that judges
 * nothing.
 */
#include "designer/CurveBands.h"

#include <fmt/format.h>
#include <fstream>

namespace curbside {

namespace {

// A [low, high] target; null on either side leaves that side open.
struct Range {
  std::optional<double> low, high;

  // Anything but a two-element array gives a range open on both sides. For example, [0.3, null]
  // sets only the low end, and a null from a missing key sets neither.
  static Range Of(const nlohmann::json& json) {
    Range r;
    if (json.is_array() && json.size() == 2) {
      if (json[0].is_number()) r.low = json[0].get<double>();
      if (json[1].is_number()) r.high = json[1].get<double>();
    }
    return r;
  }
};

// Both ends are inclusive. With [0.3, null], a value of 0.25 adds "greedy - random 0.25 below
// 0.30". The comparison uses the unrounded value, so 0.299 also misses although it prints as 0.30.
void Judge(const Range& range, double value, const std::string& what, std::vector<std::string>& misses) {
  if (range.low && value < *range.low) misses.push_back(fmt::format("{} {:.2f} below {:.2f}", what, value, *range.low));
  if (range.high && value > *range.high)
    misses.push_back(fmt::format("{} {:.2f} above {:.2f}", what, value, *range.high));
}

// A bot with no plays counts as absent, so its unmeasured rates are never held against a target.
const LevelStats* Find(const std::map<std::string, const LevelStats*>& byBot, const std::string& bot) {
  const auto it = byBot.find(bot);
  return it == byBot.end() || !it->second || it->second->plays == 0 ? nullptr : it->second;
}

}  // namespace

CurveBands CurveBands::Load(const std::filesystem::path& dataDir) {
  CurveBands bands;
  std::ifstream in(dataDir / "curve.bands");
  if (!in) return bands;
  // Parsing with exceptions off yields a discarded value on bad JSON; that is no object, so curve_
  // stays the empty object, as with no file.
  auto json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_object()) bands.curve_ = std::move(json);
  return bands;
}

std::optional<std::string> CurveBands::BandOf(const std::string& dataName) const {
  const auto levels = curve_.find("levels");
  if (dataName.empty() || levels == curve_.end() || !levels->contains(dataName)) return std::nullopt;
  const auto& band = (*levels)[dataName];
  // A level's band counts only if "bands" defines it. NoviceTarget relies on this when it indexes
  // the band without a check of its own.
  if (!band.is_string() || !curve_.contains("bands") || !curve_["bands"].contains(band.get<std::string>()))
    return std::nullopt;
  return band.get<std::string>();
}

std::optional<std::pair<double, double>> CurveBands::NoviceTarget(const std::string& dataName) const {
  const auto band = BandOf(dataName);
  if (!band) return std::nullopt;
  const Range r = Range::Of(curve_["bands"][*band].value("novice", nlohmann::json()));
  // Needs both ends, unlike the judging, which accepts a range open on one side.
  if (!r.low || !r.high) return std::nullopt;
  return std::make_pair(*r.low, *r.high);
}

bool CurveBands::Judges(const std::string& dataName, const std::map<std::string, const LevelStats*>& byBot) const {
  // Design targets need no band, so one entry from any bot is enough here.
  if (curve_.contains("design") && !byBot.empty()) return true;
  return BandOf(dataName) && (Find(byBot, "novice") || Find(byBot, "greedy"));
}

std::vector<std::string> CurveBands::Misses(const std::string& dataName,
                                            const std::map<std::string, const LevelStats*>& byBot) const {
  return MissesOfBand(BandOf(dataName).value_or(""), byBot);
}

std::vector<std::string> CurveBands::MissesOfBand(const std::string& band,
                                                  const std::map<std::string, const LevelStats*>& byBot) const {
  std::vector<std::string> misses;
  const LevelStats* novice = Find(byBot, "novice");
  const LevelStats* greedy = Find(byBot, "greedy");
  const LevelStats* random = Find(byBot, "random");
  const auto bands = curve_.find("bands");
  if (bands != curve_.end() && bands->is_object() && bands->contains(band)) {
    const nlohmann::json& b = (*bands)[band];
    const Range target = Range::Of(b.value("novice", nlohmann::json()));
    if (novice) {
      // A band that reaches 100 % takes 100 %; one below it is missed when met exactly.
      if (target.low && novice->winRate < *target.low) misses.push_back("novice too low");
      // The low end is inclusive and the high end, below 1, is not, so adjoining bands do not
      // overlap: with [0.4, 0.6] and [0.6, 0.8], a win rate of exactly 0.6 is too high for the
      // first and fits the second.
      if (target.high && (novice->winRate > *target.high || (*target.high < 1.0 && novice->winRate >= *target.high)))
        misses.push_back("novice too high");
      const Range left = Range::Of(b.value("moves_left_p50", nlohmann::json()));
      if (novice->movesLeftP50 && left.low && *novice->movesLeftP50 < *left.low) misses.push_back("few moves left");
      if (novice->movesLeftP50 && left.high && *novice->movesLeftP50 > *left.high) misses.push_back("many moves left");
    }
    if (greedy && b.contains("greedy_min") && greedy->winRate < b["greedy_min"].get<double>())
      misses.push_back("greedy too low");
  }
  // The greedy bot's lead over the random one: the band's target, else the design's.
  nlohmann::json gap = curve_.contains("design") ? curve_["design"].value("greedy_random_gap", nlohmann::json()) : nlohmann::json();
  // The band's gap replaces the design's as a whole; the two ends are not merged. With neither
  // present, gap stays null and judges nothing.
  if (bands != curve_.end() && bands->is_object() && bands->contains(band) && (*bands)[band].contains("greedy_random_gap"))
    gap = (*bands)[band]["greedy_random_gap"];
  if (greedy && random) Judge(Range::Of(gap), greedy->winRate - random->winRate, "greedy - random", misses);
  // Has to come before the lookup below, because operator[] on a const JSON object requires the
  // key to exist.
  if (!curve_.contains("design")) return misses;
  const nlohmann::json& design = curve_["design"];
  // The design measures come from the strongest player of the run that measured them.
  const LevelStats* measured = greedy ? greedy : novice ? novice : random;
  // Without the three known bots, the first entry by name stands in. It has not gone through Find,
  // hence the check for null and zero plays that follows.
  if (!measured && !byBot.empty()) measured = byBot.begin()->second;
  if (measured && measured->plays > 0) {
    Judge(Range::Of(design.value("choices_per_tap", nlohmann::json())), measured->choicesPerTap, "choices per tap", misses);
    Judge(Range::Of(design.value("wasted_tap_share", nlohmann::json())), measured->wastedTapShare, "wasted taps", misses);
    Judge(Range::Of(design.value("dock_filled_share", nlohmann::json())), measured->dockFilledShare, "dock fills", misses);
  }
  return misses;
}

}  // namespace curbside
