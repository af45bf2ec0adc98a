#pragma once
// Many games of one strategy on every core: game k is played with game k's seed, whichever
// thread plays it, so the results do not depend on the number of threads.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/run_error.h"
#include "lab/lab_game.h"

namespace cardvale {

struct RunRequest {
  std::uint64_t seed = 0;
  std::uint64_t games = 10000;
  unsigned jobs = 1;
  // The first this many games also keep their chips after every hand.
  std::size_t samples = 0;
};

struct StrategyRun {
  std::vector<GameResult> games;                // in the order of the games
  std::vector<std::vector<float>> sampleChips;  // the chips brought, then after each hand
};

// A game that ended on a run error, as the game program would have shown it.
struct GameFailed {
  std::uint64_t game;
  RunError error;
};

// Told now and then, from the calling thread, how many games are done.
using ProgressWatcher = std::function<void(std::uint64_t gamesDone)>;

// Plays games 1 to request.games; throws GameFailed for the first game (in game order) that
// ends on a run error.
StrategyRun runStrategy(const GameState& start, const RunRequest& request,
                        const ProgressWatcher& progress = nullptr);

// The cores of the machine, at least 1.
unsigned machineCores();

}  // namespace cardvale
