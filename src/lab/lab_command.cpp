/*
 * Takes the lab from its arguments to its exit status: the options are parsed and the strategy
 * files read, then either the search for the best totals takes over or each strategy plays its
 * games and is reported on. The reading and writing helpers tell their own failures on standard
 * error and return false, so runLab only has to turn that into a status. Reports go to standard
 * output and progress to standard error, which keeps a redirected report free of progress text.
 * The progress line is cleared by its destructor, so its scope has to end before the report is
 * printed.
 */
#include "lab/lab_command.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "lab/best_search.h"
#include "lab/lab_options.h"
#include "lab/lab_report.h"
#include "lab/lab_svg.h"
#include "strategy/strategy_file.h"
#include "version.h"

namespace cardvale {

namespace {

// Sample games drawn in the picture for each strategy.
constexpr std::size_t kSampleGames = 5;
// A run shorter than this shows no progress line.
constexpr double kQuietSeconds = 1;

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A seed from the clock, within the seeds a run takes.
std::uint64_t clockSeed() {
  const auto ticks =
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  // The exclusive or folds the upper half of the ticks into the lower, and the mask keeps 32 bits,
  // so that gameSeed can shift the seed up by 32 without losing any of it.
  return (ticks ^ (ticks >> 32)) & kLargestRunSeed;
}

}  // namespace

ProgressLine::ProgressLine(bool shown, std::uint64_t totalGames)
    : shown_(shown), total_(totalGames), start_(std::chrono::steady_clock::now()) {}

void ProgressLine::update(std::uint64_t gamesDone) {
  if (!shown_) return;
  const double elapsed = secondsSince(start_);
  if (elapsed < kQuietSeconds || gamesDone == 0) return;
  // The time so far is scaled by the games left over the games done: 2,000 of 10,000 games after 3
  // s give 3 x 8,000 / 2,000 = 12 s. The return above keeps zero out of the division, and
  // gamesDone must not pass total_, as the unsigned difference would wrap.
  const double left =
      elapsed * static_cast<double>(total_ - gamesDone) / static_cast<double>(gamesDone);
  std::fprintf(stderr, "\r%s of %s games, about %.0f s left   ",
               groupedCount(static_cast<double>(gamesDone)).c_str(),
               groupedCount(static_cast<double>(total_)).c_str(), left);
  std::fflush(stderr);
  written_ = true;
}

void ProgressLine::tell(int pass, int dealerValue, std::uint64_t games) {
  if (!shown_ || secondsSince(start_) < kQuietSeconds) return;
  const std::string card = dealerValue == kLastDealerValue ? "ace" : std::to_string(dealerValue);
  if (pass > 0) {
    std::fprintf(stderr, "\rsearching: pass %d, the dealer's %s, %s games played   ", pass,
                 card.c_str(), groupedCount(static_cast<double>(games)).c_str());
  } else {
    std::fprintf(stderr, "\rchecking the dealer's %s on fresh games, %s games played   ",
                 card.c_str(), groupedCount(static_cast<double>(games)).c_str());
  }
  std::fflush(stderr);
  written_ = true;
}

ProgressLine::~ProgressLine() {
  // The line is cleared, so that the report starts on a clean one.
  if (written_) std::fprintf(stderr, "\r%60s\r", "");
}

// The strategies are appended in the order of the files, which is also their order in the reports.
// The first failure ends the reading, with those read before it left in the vector.
bool readStrategies(const std::vector<std::string>& files, std::vector<Strategy>& strategies) {
  for (const std::string& file : files) {
    Strategy strategy;
    try {
      readStrategyFile(file, strategy);
    } catch (const RunError& error) {
      std::fprintf(stderr, "cardvale-lab: %s: error %d, %s\n", file.c_str(), error.code,
                   failureMeaning(error.code));
      return false;
    }
    // Set after the read, so that the name as typed stands whatever the read left in this field.
    strategy.fileName = file;
    strategies.push_back(strategy);
  }
  return true;
}

void tellFailedGame(const std::string& name, const GameFailed& failed) {
  std::fprintf(stderr, "cardvale-lab: %s: game %llu ended on error %d, %s, at step %u\n",
               name.c_str(), static_cast<unsigned long long>(failed.game), failed.error.code,
               failureMeaning(failed.error.code), static_cast<unsigned>(failed.error.step));
}

bool writeTextFile(const std::string& name, const std::string& text) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes what is still buffered, so the one test below covers a failed open, write or
  // flush.
  out.close();
  if (!out) {
    std::fprintf(stderr, "cardvale-lab: cannot write %s\n", name.c_str());
    return false;
  }
  return true;
}

int runLab(const std::vector<std::string>& arguments, bool progressShown) {
  LabOptions options;
  std::string why;
  if (!parseLabOptions(arguments, options, why)) {
    std::fprintf(stderr, "cardvale-lab: %s\n", why.c_str());
    return kLabUsage;
  }
  if (options.help) {
    std::fputs(labUsage().c_str(), stdout);
    return kLabDone;
  }
  if (options.version) {
    std::printf("cardvale-lab %s\n", kVersion);
    return kLabDone;
  }
  std::vector<Strategy> strategies;
  if (!readStrategies(options.strategyFiles, strategies)) return kLabFailed;
  // One seed serves every strategy: game k of each has the same game seed, which is what lets the
  // runs be compared game by game.
  const std::uint64_t seed = options.seed.value_or(clockSeed());
  const unsigned jobs = options.jobs > 0 ? options.jobs : machineCores();
  if (options.best) return runBestSearch(options, strategies, seed, jobs, progressShown);

  RunRequest request;
  request.seed = seed;
  request.games = options.games;
  request.jobs = jobs;
  request.samples = kSampleGames;
  const auto start = std::chrono::steady_clock::now();
  std::vector<StrategyResults> results;
  {
    ProgressLine progress(progressShown, options.games * strategies.size());
    std::uint64_t before = 0;
    for (const Strategy& strategy : strategies) {
      StrategyResults result;
      result.name = strategy.fileName;
      result.start = labStartState(strategy, options.chips, options.stake);
      try {
        // The count passed in is for this strategy alone, so the games of those before it are
        // added: at 10,000 games each, 2,500 done by the second shows as 12,500.
        result.run = runStrategy(result.start, request,
                                 [&](std::uint64_t done) { progress.update(before + done); });
      } catch (const GameFailed& failed) {
        tellFailedGame(result.name, failed);
        return kLabFailed;
      }
      before += options.games;
      // The summary has to come before the push below, which moves the games out of this result.
      result.summary = summarize(result.run.games, result.start);
      results.push_back(std::move(result));
    }
  }
  RunFacts facts{seed, options.games, options.chips, options.stake, jobs, secondsSince(start)};
  const std::string report = options.json ? jsonReport(facts, results) : textReport(facts, results);
  std::fputs(report.c_str(), stdout);
  // The report is already out by now, so a picture that cannot be written changes only the status.
  if (!options.svgFile.empty() && !writeTextFile(options.svgFile, labSvg(facts, results))) {
    return kLabFailed;
  }
  return kLabDone;
}

}  // namespace cardvale
