#pragma once
#include <string>
#include <vector>

#include "designer/SimulationReport.h"

namespace curbside {

// The simulation as one self-contained HTML page: the build, the date and each level's hash; the
// difficulty curve (win rate per level in play order with its interval, every bot or run of the
// report on the one chart, the novice's target band behind it and each level's verdict under
// it), the spread of moves left per level, and the tables. Inline SVG and CSS only, so it opens
// in any browser without a network. `compared`: the files of a comparison, named at the top.
std::string HtmlReport(const SimulationReport& report, const std::vector<std::string>& compared = {});

}  // namespace curbside
