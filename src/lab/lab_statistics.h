#pragma once
// The lab's figures over many games. These are the report's own statistics, not the game's
// arithmetic: sums, means and margins over thousands of games are kept in double precision,
// from the games' float results.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/game_state.h"
#include "lab/lab_game.h"

namespace cardvale {

// A mean with the half-width of its 95% confidence interval.
struct Estimate {
  double mean = 0;
  double margin = 0;
};

struct Summary {
  double games = 0;
  double hands = 0;
  Estimate resultPerGame;  // pounds: the chips at the end less the chips brought
  Estimate resultPerHand;  // pounds: all games' results over all their hands
  double shareBelowMinimum = 0;
  double shareAtWalkAway = 0;
  double shareAtMaxHands = 0;
  std::array<double, 8> outcomes{};  // by outcome code 1..7, all games together
  std::array<double, 3> finalChipsQuartiles{};
  double lowestFinalChips = 0;
  double highestFinalChips = 0;
};

// The figures of a strategy's games, all started from `start`.
Summary summarize(const std::vector<GameResult>& games, const GameState& start);

// One strategy's results less another's, game by game: game k of both was played with the same
// seed, so the margins take the games' pairing into account. Both started with these chips.
struct Difference {
  Estimate perGame;
  Estimate perHand;
};
Difference compareRuns(const std::vector<GameResult>& a, const std::vector<GameResult>& b,
                       double chipsBrought);

// Final chips in bins of equal width from 0 (or the lowest result) up.
struct Histogram {
  double low = 0;
  double width = 1;
  std::vector<std::uint64_t> counts;
};
// About `bins` bins of a round width, the same for every run given, covering all of them.
Histogram finalChipsHistogram(const std::vector<const std::vector<GameResult>*>& runs,
                              std::size_t run, int bins);
// A round width (1, 2, 2.5 or 5 times a power of ten) that splits the span into at most `parts`.
double roundStep(double span, int parts);

}  // namespace cardvale
