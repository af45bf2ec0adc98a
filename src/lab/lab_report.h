#pragma once
// The lab's report: a table a player reads, with a small histogram of each strategy's final
// chips, or the same figures as JSON for scripts.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "lab/lab_run.h"
#include "lab/lab_statistics.h"

namespace cardvale {

// One strategy of the run: its file, what each game started from, and its games.
struct StrategyResults {
  std::string name;
  GameState start;
  StrategyRun run;
  Summary summary;
};

struct RunFacts {
  std::uint64_t seed = 0;
  std::uint64_t games = 0;
  float chips = 0;
  float stake = 0;
  unsigned jobs = 1;
  double seconds = 0;
};

// The best strategy against each of the others, by the result per hand.
struct Comparison {
  std::size_t better = 0;
  std::size_t worse = 0;
  Difference difference;  // better less worse
  bool clear = false;     // the difference per hand is larger than its margin
};
std::vector<Comparison> compareStrategies(const std::vector<StrategyResults>& strategies,
                                          float chips);

std::string textReport(const RunFacts& facts, const std::vector<StrategyResults>& strategies);
std::string jsonReport(const RunFacts& facts, const std::vector<StrategyResults>& strategies);

// Pounds as the report writes them: "£12.34", "-£0.241".
std::string pounds(double value, int decimals);
// A whole number with thousands separated: "12,345".
std::string groupedCount(double value);

}  // namespace cardvale
