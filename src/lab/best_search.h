#pragma once
// The search for the best stand-at totals against each of the dealer's cards, for the hands and
// walk-away level given.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "lab/lab_options.h"
#include "lab/lab_statistics.h"

namespace cardvale {

// For one dealer's value: the total chosen and how it fared against the next best one.
struct DealerChoice {
  float standAt = 0;
  float nextBest = 0;
  Difference overNextBest;  // chosen less next best, on games of their own
  bool sure = false;        // larger than its margin
};

struct BestStrategy {
  Strategy strategy;
  std::array<DealerChoice, kLastDealerValue + 1> choices{};
  Summary summary;       // of the chosen totals, on games of their own
  Difference overStart;  // chosen less the totals the search started from
  int passes = 0;
  std::uint64_t gamesPlayed = 0;
};

// Tells, now and then, where the search is: its pass, the dealer's value being tried and the
// games played so far.
using SearchWatcher = std::function<void(int pass, int dealerValue, std::uint64_t games)>;

// Searches one dealer's value at a time, all totals 12 to 21 on the same games (those of the
// run's seed), until a whole pass changes nothing; then plays the choice, the start and each
// next best total on the games of seed + 1, which the search did not see, to say how sure it is.
BestStrategy searchBestStrategy(const Strategy& from, float chips, float stake, std::uint64_t games,
                                std::uint64_t seed, unsigned jobs,
                                const SearchWatcher& watcher = nullptr);

// The --best command: the search, its report and the strategy file saved.
int runBestSearch(const LabOptions& options, const std::vector<Strategy>& strategies,
                  std::uint64_t seed, unsigned jobs, bool progressShown);

}  // namespace cardvale
