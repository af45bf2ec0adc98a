#pragma once
// The runs the benchmark measures; each returns its raw figures.
#include <cstdint>
#include <string>
#include <vector>

#include "bench_game.h"

namespace bench {

// The answers to the opening questions of normal play, each line ending in Enter (CR).
std::vector<std::string> normalPlayAnswers();

struct Rate {
  double hands = 0;
  double wallSeconds = 0;
  double cpuSeconds = 0;
  double handsPerSecond() const { return hands / wallSeconds; }
  double cpuMicrosecondsPerHand() const { return cpuSeconds * 1e6 / hands; }
};

// 1: the rules alone, hand after hand, with the automatic player's decisions.
Rate engineAlone(int hands);

struct HeadlessRun {
  Rate rate;
  std::uint64_t allocations = 0;  // during the whole game
  std::uint32_t signature = 0;    // of where the game ended
};
// 2: a whole automatic game through the console on the headless platform.
HeadlessRun headlessGame(int maxHands);

struct TerminalRun {
  Rate rate;
  double bytes = 0;
  double writes = 0;
  double frames = 0;
};
// 3: the same game through the real terminal code into a pseudo-terminal read by a thread.
TerminalRun terminalGame(int maxHands);

struct NormalHand {
  double frames = 0;     // frames written during the hand
  double writes = 0;     // writes to the terminal during the hand
  double bytes = 0;      // bytes of those frames
  double fullBytes = 0;  // what full repaints of the same frames would have written
  double wrapped = 0;    // frames that begin and end with the synchronized-update sequences
};
// 4: the first hands of normal play, keys through the pseudo-terminal: the first after the
// shuffling screen, then hands that follow a hand, each sticking on its first two cards.
std::vector<NormalHand> normalPlayHands(int hands);

struct PauseRun {
  double pauses = 0;
  double meanSeconds = 0;
  double worstErrorSeconds = 0;  // the largest distance from the length asked for
  double sleepsPerPause = 0;
};
// Part of 5: 0.75 s pauses through the console and the real terminal's sleep.
PauseRun pauses(int count);

struct ChildFigures {
  double firstFrameSeconds = 0;
  double lineIdleCpuSeconds = 0;
  double lineIdleWakeUps = 0;
  double keyIdleCpuSeconds = 0;
  double keyIdleWakeUps = 0;
  double idleSeconds = 0;
  double latencyMedian = 0;
  double latency99 = 0;
  double latencySamples = 0;
  bool ok = false;
  std::string problem;
};
// 5, 6 and the start of 7: the game binary on a pseudo-terminal, waiting, and echoing keys.
ChildFigures childSession(double idleSeconds, int latencySamples);

struct WholeGame {
  double peakResidentKilobytes = 0;
  double wallSeconds = 0;
  bool ok = false;
};
// 7: a whole automatic game of the game binary, to its end.
WholeGame wholeChildGame(int maxHands);

// 8: the strategy lab's games on `jobs` threads: its defaults, or games as long as the automatic
// game's, whose one shuffle before the first hand is shared by 9,999 hands.
struct LabGames {
  float chips;
  float maxHands;
  float walkAwayLevel;
};
inline constexpr LabGames kLabDefaultGames{100, 100, 200};
inline constexpr LabGames kLabLongGames{1000, kAutomaticHands, 100000};
Rate labGames(std::uint64_t games, unsigned jobs, const LabGames& kind);

// A folder of its own for a run, holding a copy of the shipped score file; removed with it.
class WorkDirectory {
 public:
  WorkDirectory();
  ~WorkDirectory();
  WorkDirectory(const WorkDirectory&) = delete;
  WorkDirectory& operator=(const WorkDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace bench
