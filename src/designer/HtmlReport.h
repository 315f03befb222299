#pragma once
#include <string>

#include "designer/SimulationReport.h"

namespace curbside {

// The simulation as one self-contained HTML page: the difficulty curve (win rate per level in
// play order with its interval), the spread of moves left per level, and the table. Inline SVG
// and CSS only, so it opens in any browser without a network.
std::string HtmlReport(const SimulationReport& report);

}  // namespace curbside
