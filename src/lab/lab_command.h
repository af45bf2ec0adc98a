#pragma once
// The cardvale-lab command: its options, the runs, and what it prints and writes.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "lab/lab_run.h"

namespace cardvale {

// Statuses of cardvale-lab: 0 done, 1 a file could not be read or written or a game failed,
// 2 a mistake in the command line.
inline constexpr int kLabDone = 0;
inline constexpr int kLabFailed = 1;
inline constexpr int kLabUsage = 2;

// The line on standard error with the games done and the time left, shown once a run has taken
// a second, and cleared at its end.
class ProgressLine {
 public:
  ProgressLine(bool shown, std::uint64_t totalGames);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  void update(std::uint64_t gamesDone);
  // Where a search stands: its pass (0 for the check after it), the dealer's value, the games.
  void tell(int pass, int dealerValue, std::uint64_t games);

 private:
  bool shown_;
  std::uint64_t total_;
  std::chrono::steady_clock::time_point start_;
  bool written_ = false;
};

// Reads each strategy file, its name kept as given; a file that cannot be read is told on
// standard error with the game's code and its meaning.
bool readStrategies(const std::vector<std::string>& files, std::vector<Strategy>& strategies);
// Tells a game that ended on a run error.
void tellFailedGame(const std::string& name, const GameFailed& failed);
// Writes a whole file; a failure is told on standard error.
bool writeTextFile(const std::string& name, const std::string& text);

// Runs the command; the progress line goes to standard error when it is a terminal.
int runLab(const std::vector<std::string>& arguments, bool progressShown);

}  // namespace cardvale
