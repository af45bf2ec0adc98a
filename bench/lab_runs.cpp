// The strategy lab's games: many whole automatic games with no screen, on one thread and on all.
#include "bench_hooks.h"
#include "lab/lab_game.h"
#include "lab/lab_run.h"
#include "runs.h"

namespace bench {

using namespace cardvale;

Rate labGames(std::uint64_t games, unsigned jobs, const LabGames& kind) {
  // £5 a hand, standing as the engine's loop does, at 13 against a dealer's 2 to 6 and at 17
  // otherwise.
  Strategy strategy;
  strategy.maxHands = kind.maxHands;
  strategy.walkAwayLevel = kind.walkAwayLevel;
  for (std::size_t value = 2; value <= 11; ++value) {
    strategy.standAt[value] = value <= 6 ? 13 : 17;
  }
  strategy.fileName = "BENCH.KST";
  RunRequest request;
  request.seed = kSeed;
  request.games = games;
  request.jobs = jobs;
  const GameState start = labStartState(strategy, kind.chips, 5);
  const double wall0 = wallSeconds();
  const double cpu0 = cpuSeconds();
  const StrategyRun run = runStrategy(start, request);
  const double wall = wallSeconds() - wall0;
  const double cpu = cpuSeconds() - cpu0;
  double hands = 0;
  for (const GameResult& game : run.games) hands += game.hands;
  return Rate{hands, wall, cpu};
}

}  // namespace bench
