/*
 * Searches for the stand-at totals with the highest mean result per game, by trying the totals for
 * one dealer's card at a time while the others stay fixed. searchBestStrategy repeats such passes
 * until one changes nothing or the limit is reached, then plays the outcome against its start and
 * against each next best on games of another seed. runBestSearch supplies the starting strategy,
 * prints the report and saves the strategy found.
 */
#include "lab/best_search.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "engine/table_rules.h"
#include "lab/lab_command.h"
#include "lab/lab_platform.h"
#include "lab/lab_report.h"
#include "lab/lab_run.h"
#include "records/record_file.h"
#include "strategy/strategy_file.h"
#include "strategy/strategy_setup.h"
#include "ui/console.h"

namespace cardvale {

namespace {

// The stand-at totals the set-up dialog accepts.
constexpr float kHighestStandAt = kBustLimit;
// A search that has not settled after this many passes keeps what it has.
constexpr int kMostPasses = 4;
// Where a search without a strategy file starts: stand at 17, as the dealer does.
constexpr float kStartingStandAt = 17;

std::vector<GameResult> play(const Strategy& strategy, float chips, float stake,
                             std::uint64_t games, std::uint64_t seed, unsigned jobs) {
  RunRequest request;
  request.seed = seed;
  request.games = games;
  request.jobs = jobs;
  return runStrategy(labStartState(strategy, chips, stake), request).games;
}

// The mean of final chips less starting chips. The list must hold at least one game, as an empty
// one would divide 0 by 0.
double meanResult(const std::vector<GameResult>& games, float chips) {
  double sum = 0;
  for (const GameResult& game : games) sum += static_cast<double>(game.finalChips) - chips;
  return sum / static_cast<double>(games.size());
}

}  // namespace

BestStrategy searchBestStrategy(const Strategy& from, float chips, float stake, std::uint64_t games,
                                std::uint64_t seed, unsigned jobs, const SearchWatcher& watcher) {
  BestStrategy best;
  Strategy current = from;
  for (int v = kFirstDealerValue; v <= kLastDealerValue; ++v) {
    float& total = current.standAt[static_cast<std::size_t>(v)];
    // Rounded first and then held to the range: 17.6 becomes 18 and 23 becomes 21. The start is
    // copied after this, so the later comparison is with the adjusted totals.
    total = std::fmin(kHighestStandAt, std::fmax(kLowestStandAt, std::round(total)));
  }
  const Strategy start = current;
  // Each strategy tried is played once: the mean result per game by its totals.
  std::map<std::array<float, kLastDealerValue + 1>, double> tried;
  auto score = [&](const Strategy& strategy) {
    // The totals alone can serve as the key because chips, stake, seed, number of games and the
    // strategy's other settings stay the same throughout the search.
    auto found = tried.find(strategy.standAt);
    if (found != tried.end()) return found->second;
    const double mean = meanResult(play(strategy, chips, stake, games, seed, jobs), chips);
    best.gamesPlayed += games;
    tried.emplace(strategy.standAt, mean);
    return mean;
  };
  std::array<float, kLastDealerValue + 1> runnerUp{};
  bool changed = true;
  while (changed && best.passes < kMostPasses) {
    changed = false;
    ++best.passes;
    for (int v = kFirstDealerValue; v <= kLastDealerValue; ++v) {
      const auto index = static_cast<std::size_t>(v);
      const float was = current.standAt[index];
      float chosen = was;
      // Played only the first time. Later the current totals have already been scored, as a
      // candidate or as the start, and the mean comes from the map.
      double chosenScore = score(current);
      float second = 0;
      // Lower than a real mean can be, so the first other total tried takes second place even if
      // it loses heavily.
      double secondScore = -1e300;
      for (float total = kLowestStandAt; total <= kHighestStandAt; total += 1) {
        if (watcher) watcher(best.passes, v, best.gamesPlayed);
        if (total == was) continue;
        Strategy candidate = current;
        candidate.standAt[index] = total;
        const double s = score(candidate);
        // A tie keeps the total already chosen, so equal scores cannot make the search swing back
        // and forth. A beaten choice drops to second: if 17 scores -0.50 and 16 scores -0.40, 16
        // is chosen with 17 next, until 18 at -0.45 takes second place from 17.
        if (s > chosenScore) {
          second = chosen;
          secondScore = chosenScore;
          chosen = total;
          chosenScore = s;
        } else if (s > secondScore) {
          second = total;
          secondScore = s;
        }
      }
      // Takes effect at once, so the dealer's cards that follow in this pass are tried with the
      // new total. That can shift the best total for earlier cards, which is why a change calls
      // for another pass.
      current.standAt[index] = chosen;
      runnerUp[index] = second;
      changed = changed || chosen != was;
    }
  }

  // How sure: on games the search never saw.
  const std::uint64_t freshSeed = (seed + 1) & kLargestRunSeed;
  // The best of many noisy means is partly luck on its own games, so the gains are measured on
  // another seed. These results are kept and serve every comparison below.
  const std::vector<GameResult> chosenGames = play(current, chips, stake, games, freshSeed, jobs);
  best.summary = summarize(chosenGames, labStartState(current, chips, stake));
  best.overStart =
      compareRuns(chosenGames, play(start, chips, stake, games, freshSeed, jobs), chips);
  // These two runs went through play directly, not score, so they are added to the count here.
  best.gamesPlayed += 2 * games;
  for (int v = kFirstDealerValue; v <= kLastDealerValue; ++v) {
    const auto index = static_cast<std::size_t>(v);
    // Pass 0 tells the watcher that this is the closing check, as the search passes count from 1.
    if (watcher) watcher(0, v, best.gamesPlayed);
    DealerChoice& choice = best.choices[index];
    choice.standAt = current.standAt[index];
    choice.nextBest = runnerUp[index];
    Strategy other = current;
    other.standAt[index] = runnerUp[index];
    choice.overNextBest =
        compareRuns(chosenGames, play(other, chips, stake, games, freshSeed, jobs), chips);
    // A lead counts as sure only when it exceeds its margin: 0.30 ± 0.19 is sure, 0.12 ± 0.19 is
    // not.
    choice.sure = choice.overNextBest.perGame.mean > choice.overNextBest.perGame.margin;
    best.gamesPlayed += games;
  }
  best.strategy = current;
  return best;
}

int runBestSearch(const LabOptions& options, const std::vector<Strategy>& strategies,
                  std::uint64_t seed, unsigned jobs, bool progressShown) {
  Strategy from;
  if (!strategies.empty()) {
    // Only the first strategy given is used as the start, and it brings its own hand limit and
    // walk-away level in place of the options.
    from = strategies.front();
  } else {
    from.maxHands = options.maxHands;
    // Without a level given, the player walks away at twice the starting chips: 200 for 100.
    from.walkAwayLevel = options.walkAwayLevel.value_or(2 * options.chips);
    for (int v = kFirstDealerValue; v <= kLastDealerValue; ++v) {
      from.standAt[static_cast<std::size_t>(v)] = kStartingStandAt;
    }
  }
  from.fileName = options.saveName + ".KST";
  BestStrategy best;
  {
    // The inner block ends the progress line's life before the report is printed.
    ProgressLine progress(progressShown, 0);
    best = searchBestStrategy(from, options.chips, options.stake, options.games, seed, jobs,
                              [&](int pass, int dealerValue, std::uint64_t games) {
                                progress.tell(pass, dealerValue, games);
                              });
  }
  std::string out;
  out += "cardvale-lab --best: " + groupedCount(static_cast<double>(options.games)) +
         " games a try, " + pounds(options.chips, 2) + " of chips, " + pounds(options.stake, 2) +
         " a hand, at most " + std::to_string(static_cast<int>(from.maxHands)) +
         " hands, walking away at " + pounds(from.walkAwayLevel, 2) + ", seed " +
         std::to_string(seed) + "\n";
  out += "The search tried each dealer's card in turn, " + std::to_string(best.passes) +
         " passes, " + groupedCount(static_cast<double>(best.gamesPlayed)) +
         " games in all; the best result per game, checked on the games of seed " +
         std::to_string((seed + 1) & kLargestRunSeed) + ":\n\n";
  out += "dealer's card  stand at  next best  better by (a game, 95% margin)\n";
  for (int v = kFirstDealerValue; v <= kLastDealerValue; ++v) {
    const DealerChoice& c = best.choices[static_cast<std::size_t>(v)];
    // A gain and a loss line up: "£0.19" stands under "-£0.31" a column in.
    std::string by = pounds(c.overNextBest.perGame.mean, 2);
    if (by[0] != '-') by = " " + by;
    char line[200];
    std::snprintf(line, sizeof line, "%13s  %8.0f  %9.0f  %s ± %.2f  %s\n",
                  v == kLastDealerValue ? "ace" : std::to_string(v).c_str(),
                  static_cast<double>(c.standAt), static_cast<double>(c.nextBest), by.c_str(),
                  c.overNextBest.perGame.margin, c.sure ? "sure" : "not sure: within the margin");
    out += line;
  }
  out += "\nThe best totals: result per game " + pounds(best.summary.resultPerGame.mean, 2) +
         " ± " + pounds(best.summary.resultPerGame.margin, 2) + ", per hand " +
         pounds(best.summary.resultPerHand.mean, 3) + " ± " +
         pounds(best.summary.resultPerHand.margin, 3) +
         "; better than the totals it started from by " + pounds(best.overStart.perGame.mean, 2) +
         " ± " + pounds(best.overStart.perGame.margin, 2) + " a game.\n";

  // Saved as the game saves a strategy: the name given with ".KST" appended.
  LabPlatform platform;
  Console console(platform, Display::Unseen);
  GameState state = labStartState(best.strategy, options.chips, options.stake);
  state.playerName = "cardvale-lab";
  try {
    writeStrategyFile(state, best.strategy.fileName, console.dateText());
  } catch (const RunError& error) {
    // The report is printed even when saving fails, so the results of a long search are not lost.
    // The error goes to stderr, apart from it.
    std::fputs(out.c_str(), stdout);
    std::fprintf(stderr, "cardvale-lab: %s: error %d, %s\n", best.strategy.fileName.c_str(),
                 error.code, failureMeaning(error.code));
    return kLabFailed;
  }
  // Told by the name the file has on disk, which the game gives it in capitals.
  out += "Saved as " + diskName(best.strategy.fileName) + ": load it in the game as " +
         options.saveName + ".\n";
  std::fputs(out.c_str(), stdout);
  return kLabDone;
}

}  // namespace cardvale
