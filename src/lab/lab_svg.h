#pragma once
// The lab's picture: for each strategy the spread of its final chips and the chips of a few
// sample games over their hands, in the game's own colours.
#include <string>
#include <vector>

#include "lab/lab_report.h"

namespace cardvale {

std::string labSvg(const RunFacts& facts, const std::vector<StrategyResults>& strategies);

}  // namespace cardvale
