// The benchmark: every figure from one run, each next to the figure it is compared with.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_hooks.h"
#include "runs.h"

namespace {

using namespace bench;

struct Row {
  std::string number;
  std::string measure;
  std::string reached;
  std::string comparedWith;
  double ratio;  // reached over compared-with; negative when there is none
  bool met;
};

std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

std::string cpuModel() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  }
  return "unknown";
}

// The size of the game binary once stripped, in bytes; negative when strip is missing.
double strippedSize() {
  const WorkDirectory folder;
  const std::string copy = folder.path() + "/cardvale.stripped";
  const std::string command =
      std::string("strip -o '") + copy + "' '" + CARDVALE_BINARY + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return -1;
  struct stat info {};
  if (stat(copy.c_str(), &info) != 0) return -1;
  return static_cast<double>(info.st_size);
}

void note(const char* what) {
  std::fprintf(stderr, "cardvale_bench: %s\n", what);
}

}  // namespace

int main() {
  // The runs that write into the score file's directory work in one made for them.
  const WorkDirectory home;
  if (chdir(home.path().c_str()) != 0) return 1;
  std::vector<Row> rows;
  auto add = [&](std::string number, std::string measure, std::string reached,
                 std::string comparedWith, double ratio, bool met) {
    rows.push_back(Row{std::move(number), std::move(measure), std::move(reached),
                       std::move(comparedWith), ratio, met});
  };

  note("1: the rules alone");
  Rate engine = engineAlone(2000000);

  note("2: automatic games on the headless console");
  headlessGame(kAutomaticHands);  // warms the caches and the allocator
  HeadlessRun shortGame = headlessGame(1000);
  HeadlessRun game = headlessGame(kAutomaticHands);
  const double allocationsPerHand =
      (static_cast<double>(game.allocations) - static_cast<double>(shortGame.allocations)) /
      (game.rate.hands - shortGame.rate.hands);

  note("3: the automatic game on the real terminal");
  TerminalRun terminal = terminalGame(kAutomaticHands);

  note("4: three hands of normal play (a few seconds of the dealer's pauses)");
  const std::vector<NormalHand> hands = normalPlayHands(3);
  const NormalHand& first = hands[0];
  // The hands after the first, in all: a hand's table replaces the last hand's, as in a game
  // under way.
  NormalHand later;
  for (std::size_t n = 1; n < hands.size(); ++n) {
    later.frames += hands[n].frames;
    later.writes += hands[n].writes;
    later.bytes += hands[n].bytes;
    later.fullBytes += hands[n].fullBytes;
    later.wrapped += hands[n].wrapped;
  }
  const auto laterHands = static_cast<double>(hands.size() - 1);

  note("5: pauses");
  PauseRun pause = pauses(8);

  note("5, 6, 7: the game binary waiting and echoing keys (about 16 s)");
  ChildFigures child = childSession(5, 400);
  if (!child.ok) note(child.problem.c_str());

  note("7: a whole automatic game of the game binary");
  WholeGame whole = wholeChildGame(kAutomaticHands);
  const double stripped = strippedSize();

  // Enough games for a second or so on one thread; as many again for each further thread.
  note("8: the strategy lab's games, on one thread and on every core");
  const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
  constexpr std::uint64_t kLabGames = 10000;
  labGames(kLabGames / 10, 1, kLabDefaultGames);  // warms the caches and the allocator
  const Rate labOne = labGames(kLabGames, 1, kLabDefaultGames);
  const Rate labLong = labGames(kLabGames / 50, 1, kLabLongGames);
  const Rate labAll = labGames(kLabGames * cores, cores, kLabDefaultGames);

  const double headlessRate = game.rate.handsPerSecond();
  add("1", "Engine alone, hands/s", format("%.0f", engine.handsPerSecond()),
      format("20 x (2) = %.0f", 20 * headlessRate), engine.handsPerSecond() / (20 * headlessRate),
      engine.handsPerSecond() >= 20 * headlessRate);
  add("1", "Engine alone, CPU per hand", format("%.3f us", engine.cpuMicrosecondsPerHand()),
      "5 us / 20 = 0.25 us", engine.cpuMicrosecondsPerHand() / 0.25,
      engine.cpuMicrosecondsPerHand() <= 0.25);
  add("2", "Automatic game, headless, hands/s", format("%.0f", headlessRate), "", -1, true);
  add("2", "Automatic game, headless, CPU per hand",
      format("%.2f us", game.rate.cpuMicrosecondsPerHand()), "5 us",
      game.rate.cpuMicrosecondsPerHand() / 5, game.rate.cpuMicrosecondsPerHand() <= 5);
  add("2", format("CPU of the whole %.0f-hand game", game.rate.hands),
      format("%.4f s", game.rate.cpuSeconds), "0.1 s", game.rate.cpuSeconds / 0.1,
      game.rate.cpuSeconds < 0.1);
  add("2", "Allocations per hand once the game runs", format("%.3f", allocationsPerHand), "0", -1,
      allocationsPerHand == 0);
  const double terminalRate = terminal.rate.handsPerSecond();
  add("3", "Automatic game, real terminal, hands/s", format("%.0f", terminalRate),
      format("(2) = %.0f; at least 0.9 x", headlessRate), terminalRate / headlessRate,
      terminalRate >= 0.9 * headlessRate);
  add("3", "Automatic game, real terminal, bytes per hand",
      format("%.1f", terminal.bytes / terminal.rate.hands), "", -1, true);
  const double framesPerSecond = terminal.frames / terminal.rate.wallSeconds;
  add("3", "Automatic game, real terminal, frames/s (one write each)",
      format("%.1f", framesPerSecond), "30", framesPerSecond / 30, framesPerSecond >= 30);
  add("3", "Automatic game, real terminal, hands per frame",
      format("%.1f", terminal.rate.hands / terminal.frames), "1 (a frame per hand or more)",
      terminal.rate.hands / terminal.frames, terminal.rate.hands >= terminal.frames);
  // Figures of `count` hands together, per frame and per hand.
  auto addNormalPlay = [&](const std::string& which, const NormalHand& hand, double count) {
    const double bytesPerFrame = hand.bytes / hand.frames;
    const double fullPerFrame = hand.fullBytes / hand.frames;
    const double bytes = hand.bytes / count;
    const double fullBytes = hand.fullBytes / count;
    add("4", "Normal play, " + which + ", bytes per frame", format("%.0f", bytesPerFrame),
        format("full repaint %.0f", fullPerFrame), bytesPerFrame / fullPerFrame, true);
    add("4", "Normal play, " + which + ", bytes per hand", format("%.0f", bytes), "1536 (1.5 KB)",
        bytes / 1536, bytes <= 1536);
    add("4", "Normal play, " + which + ", bytes per hand against full repaints",
        format("%.0f", bytes), format("full repaints %.0f; at most 1/20", fullBytes),
        bytes / fullBytes, bytes * 20 <= fullBytes);
  };
  addNormalPlay("first hand, after the shuffling screen", first, 1);
  addNormalPlay("hands 2 and 3, mean", later, laterHands);
  const double frames = first.frames + later.frames;
  const double writes = first.writes + later.writes;
  const double wrapped = first.wrapped + later.wrapped;
  add("4", "Normal play, writes per frame", format("%.2f", writes / frames), "1", writes / frames,
      writes == frames);
  add("4", "Frames in synchronized-update sequences", format("%.0f", wrapped),
      format("frames %.0f", frames), wrapped / frames, wrapped == frames && frames > 0);
  add("5", format("CPU while waiting %.0f s for a key", child.idleSeconds),
      format("%.0f us", child.keyIdleCpuSeconds * 1e6), "0 (1 ms)", -1,
      child.ok && child.keyIdleCpuSeconds < 1e-3);
  add("5", format("Wake-ups while waiting %.0f s for a key", child.idleSeconds),
      format("%.0f", child.keyIdleWakeUps), "0", -1, child.ok && child.keyIdleWakeUps == 0);
  add("5", format("CPU while waiting %.0f s at a line entry", child.idleSeconds),
      format("%.0f us", child.lineIdleCpuSeconds * 1e6), "0 (1 ms)", -1,
      child.ok && child.lineIdleCpuSeconds < 1e-3);
  add("5", format("Wake-ups while waiting %.0f s at a line entry", child.idleSeconds),
      format("%.0f", child.lineIdleWakeUps), "0", -1, child.ok && child.lineIdleWakeUps == 0);
  add("5", format("A 0.75 s pause, mean of %.0f", pause.pauses),
      format("%.4f s", pause.meanSeconds), "0.75 s", pause.meanSeconds / 0.75, true);
  add("5", "A 0.75 s pause, worst error", format("%.2f ms", pause.worstErrorSeconds * 1e3), "2 ms",
      pause.worstErrorSeconds / 2e-3, pause.worstErrorSeconds <= 2e-3);
  add("5", "A 0.75 s pause, timed sleeps", format("%.2f", pause.sleepsPerPause), "1",
      pause.sleepsPerPause, pause.sleepsPerPause <= 1);
  add("6", format("Key to frame, median of %.0f", child.latencySamples),
      format("%.3f ms", child.latencyMedian * 1e3), "", -1, child.ok);
  add("6", "Key to frame, 99th percentile", format("%.3f ms", child.latency99 * 1e3), "1 ms",
      child.latency99 / 1e-3, child.ok && child.latency99 <= 1e-3);
  add("7", "Start-up, exec to the first frame", format("%.2f ms", child.firstFrameSeconds * 1e3),
      "10 ms", child.firstFrameSeconds / 10e-3, child.ok && child.firstFrameSeconds <= 10e-3);
  add("7", "Peak resident memory, whole automatic game",
      format("%.0f KB", whole.peakResidentKilobytes), "4096 KB", whole.peakResidentKilobytes / 4096,
      whole.ok && whole.peakResidentKilobytes <= 4096);
  add("7", "Stripped game binary", format("%.0f KB", stripped / 1024), "500 KB",
      stripped / 1024 / 500, stripped > 0 && stripped <= 500 * 1024);
  const double labOneRate = labOne.handsPerSecond();
  const double labAllRate = labAll.handsPerSecond();
  const double engineRate = engine.handsPerSecond();
  add("8", "Lab, one thread, 100-hand games from £100, hands/s", format("%.0f", labOneRate),
      format("(1) = %.0f; at least 0.9 x", engineRate), labOneRate / engineRate,
      labOneRate >= 0.9 * engineRate);
  add("8", format("Lab, one thread, %.0f-hand games from £1,000, hands/s", kAutomaticHands),
      format("%.0f", labLong.handsPerSecond()), format("(1) = %.0f; at least 0.9 x", engineRate),
      labLong.handsPerSecond() / engineRate, labLong.handsPerSecond() >= 0.9 * engineRate);
  add("8", format("Lab, %.0f threads, 100-hand games, hands/s", cores), format("%.0f", labAllRate),
      "", -1, true);
  add("8", format("Lab, %.0f threads against one", cores), format("%.2f", labAllRate / labOneRate),
      format("0.8 x %.0f", cores) + format(" = %.1f", 0.8 * cores),
      labAllRate / labOneRate / (0.8 * cores), labAllRate >= 0.8 * cores * labOneRate);

  std::printf("Machine: %s, %u cores\n\n", cpuModel().c_str(), std::thread::hardware_concurrency());
  std::printf("| # | Measure | Reached | Compared with | Ratio | Met |\n");
  std::printf("|---|---|---|---|---|---|\n");
  bool allMet = true;
  for (const Row& row : rows) {
    std::string ratio = row.ratio >= 0 ? format("%.3f", row.ratio) : "";
    std::printf("| %s | %s | %s | %s | %s | %s |\n", row.number.c_str(), row.measure.c_str(),
                row.reached.c_str(), row.comparedWith.c_str(), ratio.c_str(),
                row.met ? "yes" : "NO");
    allMet = allMet && row.met;
  }
  std::printf("\n%s\n", allMet ? "Every figure is met." : "Some figures are not met.");
  // Where the fixed game ended, against where it always has.
  std::printf("Signature of the %d-hand game (chips, outcomes, cards dealt): %08x\n",
              kAutomaticHands, game.signature);
  if (game.signature != kExpectedSignature) {
    std::printf(
        "The signature should be %08x: the rules have changed what the game deals or "
        "pays.\n",
        kExpectedSignature);
    return 1;
  }
  return 0;
}
