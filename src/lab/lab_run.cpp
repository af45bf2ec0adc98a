#include "lab/lab_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace cardvale {

namespace {

// Games are handed out a few at a time: few enough to share the last ones out, many enough that
// the threads rarely meet at the counter.
constexpr std::uint64_t kGamesPerTurn = 8;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

}  // namespace

unsigned machineCores() {
  return std::max(1U, std::thread::hardware_concurrency());
}

StrategyRun runStrategy(const GameState& start, const RunRequest& request,
                        const ProgressWatcher& progress) {
  StrategyRun run;
  run.games.resize(request.games);
  const std::size_t samples =
      std::min<std::size_t>(request.samples, static_cast<std::size_t>(request.games));
  run.sampleChips.resize(samples);

  std::atomic<std::uint64_t> next{0};
  std::atomic<std::uint64_t> done{0};
  std::atomic<bool> stop{false};
  std::mutex failureLock;
  std::optional<GameFailed> failure;

  auto work = [&] {
    for (;;) {
      const std::uint64_t first = next.fetch_add(kGamesPerTurn);
      if (first >= request.games || stop.load()) return;
      const std::uint64_t last = std::min(first + kGamesPerTurn, request.games);
      for (std::uint64_t index = first; index < last; ++index) {
        const std::uint64_t number = index + 1;
        try {
          if (index < samples) {
            std::vector<float>& chips = run.sampleChips[index];
            chips.push_back(start.chips);
            run.games[index] =
                playLabGame(start, gameSeed(request.seed, number),
                            [&chips](const GameState& state) { chips.push_back(state.chips); });
          } else {
            run.games[index] = playLabGame(start, gameSeed(request.seed, number));
          }
        } catch (const RunError& error) {
          // The first failing game in game order is told, whichever thread met one first.
          const std::lock_guard<std::mutex> hold(failureLock);
          if (!failure || number < failure->game) failure = GameFailed{number, error};
          stop = true;
        }
      }
      done += last - first;
    }
  };

  const unsigned threads =
      static_cast<unsigned>(std::min<std::uint64_t>(std::max(1U, request.jobs), request.games));
  std::vector<std::thread> workers;
  for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
  if (progress) {
    // The calling thread watches while the others play, then plays what is left.
    std::thread last(work);
    while (done.load() < request.games && !stop.load()) {
      progress(done.load());
      std::this_thread::sleep_for(kProgressInterval);
    }
    last.join();
  } else {
    work();
  }
  for (std::thread& worker : workers) worker.join();
  if (failure) throw *failure;
  if (progress) progress(done.load());
  return run;
}

}  // namespace cardvale
