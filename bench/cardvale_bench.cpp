// The benchmark: every figure from one run, each next to the figure it is compared with.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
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

// One line of the printed table. A row with no target is added with met set to true, so it never
// turns the closing verdict.
struct Row {
  std::string number;
  std::string measure;
  std::string reached;
  std::string comparedWith;
  double ratio;  // reached over compared-with; negative when there is none
  bool met;
};

// The pattern must hold exactly one conversion, for a double; a result over 63 characters is cut
// short.
std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

std::string cpuModel() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    // rfind from position 0 tests only the start of the line; the + 2 skips the colon and the
    // space after it.
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  }
  return "unknown";
}

// The size of the game binary once stripped, in bytes; negative when strip is missing.
double strippedSize() {
  const WorkDirectory folder;
  const std::string copy = folder.path() + "/cardvale.stripped";
  // strip -o writes a copy and leaves the binary as it is; the quotes keep a path with spaces in
  // one piece for the shell.
  const std::string command =
      std::string("strip -o '") + copy + "' '" + CARDVALE_BINARY + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return -1;
  struct stat info {};
  if (stat(copy.c_str(), &info) != 0) return -1;
  return static_cast<double>(info.st_size);
}

// Progress goes to standard error, so that standard output holds nothing but the report.
void note(const char* what) {
  std::fprintf(stderr, "cardvale_bench: %s\n", what);
}

// Every run's raw figures, in the order they are measured.
struct Figures {
  Rate engine;
  HeadlessRun shortGame;
  HeadlessRun game;
  TerminalRun terminal;
  NormalHand first;  // the first hand of normal play
  NormalHand later;  // the hands after it, in all
  double laterHands = 0;
  PauseRun pause;
  ChildFigures child;
  WholeGame whole;
  double stripped = 0;
  unsigned cores = 1;  // the lab's threads when it runs on every core
  Rate labOne;         // the lab's default games on one thread
  Rate labLong;        // the lab's long games on one thread
  Rate labAll;         // the lab's default games on every core
};

// The hands after the first, in all: a hand's table replaces the last hand's, as in a game under
// way.
NormalHand handsAfterTheFirst(const std::vector<NormalHand>& hands) {
  NormalHand later;
  for (std::size_t n = 1; n < hands.size(); ++n) {
    later.frames += hands[n].frames;
    later.writes += hands[n].writes;
    later.bytes += hands[n].bytes;
    later.fullBytes += hands[n].fullBytes;
    later.wrapped += hands[n].wrapped;
  }
  return later;
}

Figures measure() {
  Figures figures;
  note("1: the rules alone");
  figures.engine = engineAlone(2000000);

  note("2: automatic games on the headless console");
  headlessGame(kAutomaticHands);  // warms the caches and the allocator
  figures.shortGame = headlessGame(1000);
  figures.game = headlessGame(kAutomaticHands);

  note("3: the automatic game on the real terminal");
  figures.terminal = terminalGame(kAutomaticHands);

  note("4: three hands of normal play (a few seconds of the dealer's pauses)");
  const std::vector<NormalHand> hands = normalPlayHands(3);
  figures.first = hands[0];
  figures.later = handsAfterTheFirst(hands);
  figures.laterHands = static_cast<double>(hands.size() - 1);

  note("5: pauses");
  figures.pause = pauses(8);

  note("5, 6, 7: the game binary waiting and echoing keys (about 16 s)");
  figures.child = childSession(5, 400);
  if (!figures.child.ok) note(figures.child.problem.c_str());

  note("7: a whole automatic game of the game binary");
  figures.whole = wholeChildGame(kAutomaticHands);
  figures.stripped = strippedSize();

  // Enough games for a second or so on one thread; as many again for each further thread.
  note("8: the strategy lab's games, on one thread and on every core");
  figures.cores = std::max(1U, std::thread::hardware_concurrency());
  constexpr std::uint64_t kLabGames = 10000;
  labGames(kLabGames / 10, 1, kLabDefaultGames);  // warms the caches and the allocator
  figures.labOne = labGames(kLabGames, 1, kLabDefaultGames);
  figures.labLong = labGames(kLabGames / 50, 1, kLabLongGames);
  figures.labAll = labGames(kLabGames * figures.cores, figures.cores, kLabDefaultGames);
  return figures;
}

// The table's rows, each figure against the figure it is compared with.
class Table {
 public:
  void add(std::string number, std::string measure, std::string reached, std::string comparedWith,
           double ratio, bool met) {
    rows_.push_back(Row{std::move(number), std::move(measure), std::move(reached),
                        std::move(comparedWith), ratio, met});
  }
  // Prints the table and whether every figure is met.
  void print() const;

 private:
  std::vector<Row> rows_;
};

void Table::print() const {
  std::printf("Machine: %s, %u cores\n\n", cpuModel().c_str(), std::thread::hardware_concurrency());
  std::printf("| # | Measure | Reached | Compared with | Ratio | Met |\n");
  std::printf("|---|---|---|---|---|---|\n");
  bool allMet = true;
  for (const Row& row : rows_) {
    std::string ratio = row.ratio >= 0 ? format("%.3f", row.ratio) : "";
    std::printf("| %s | %s | %s | %s | %s | %s |\n", row.number.c_str(), row.measure.c_str(),
                row.reached.c_str(), row.comparedWith.c_str(), ratio.c_str(),
                row.met ? "yes" : "NO");
    allMet = allMet && row.met;
  }
  std::printf("\n%s\n", allMet ? "Every figure is met." : "Some figures are not met.");
}

// 1 and 2: the rules alone, and the automatic game on the headless console.
void addHeadless(Table& table, const Figures& figures) {
  const Rate& engine = figures.engine;
  const HeadlessRun& game = figures.game;
  const double headlessRate = game.rate.handsPerSecond();
  const double allocationsPerHand =
      (static_cast<double>(game.allocations) - static_cast<double>(figures.shortGame.allocations)) /
      (game.rate.hands - figures.shortGame.rate.hands);
  table.add("1", "Engine alone, hands/s", format("%.0f", engine.handsPerSecond()),
            format("20 x (2) = %.0f", 20 * headlessRate),
            engine.handsPerSecond() / (20 * headlessRate),
            engine.handsPerSecond() >= 20 * headlessRate);
  table.add("1", "Engine alone, CPU per hand", format("%.3f us", engine.cpuMicrosecondsPerHand()),
            "5 us / 20 = 0.25 us", engine.cpuMicrosecondsPerHand() / 0.25,
            engine.cpuMicrosecondsPerHand() <= 0.25);
  table.add("2", "Automatic game, headless, hands/s", format("%.0f", headlessRate), "", -1, true);
  table.add("2", "Automatic game, headless, CPU per hand",
            format("%.2f us", game.rate.cpuMicrosecondsPerHand()), "5 us",
            game.rate.cpuMicrosecondsPerHand() / 5, game.rate.cpuMicrosecondsPerHand() <= 5);
  table.add("2", format("CPU of the whole %.0f-hand game", game.rate.hands),
            format("%.4f s", game.rate.cpuSeconds), "0.1 s", game.rate.cpuSeconds / 0.1,
            game.rate.cpuSeconds < 0.1);
  table.add("2", "Allocations per hand once the game runs", format("%.3f", allocationsPerHand), "0",
            -1, allocationsPerHand == 0);
}

// 3: the automatic game through the real terminal code.
void addTerminal(Table& table, const Figures& figures) {
  const TerminalRun& terminal = figures.terminal;
  const double headlessRate = figures.game.rate.handsPerSecond();
  const double terminalRate = terminal.rate.handsPerSecond();
  table.add("3", "Automatic game, real terminal, hands/s", format("%.0f", terminalRate),
            format("(2) = %.0f; at least 0.9 x", headlessRate), terminalRate / headlessRate,
            terminalRate >= 0.9 * headlessRate);
  table.add("3", "Automatic game, real terminal, bytes per hand",
            format("%.1f", terminal.bytes / terminal.rate.hands), "", -1, true);
  const double framesPerSecond = terminal.frames / terminal.rate.wallSeconds;
  table.add("3", "Automatic game, real terminal, frames/s (one write each)",
            format("%.1f", framesPerSecond), "30", framesPerSecond / 30, framesPerSecond >= 30);
  table.add("3", "Automatic game, real terminal, hands per frame",
            format("%.1f", terminal.rate.hands / terminal.frames), "1 (a frame per hand or more)",
            terminal.rate.hands / terminal.frames, terminal.rate.hands >= terminal.frames);
}

// For 4: the figures of `count` hands together, per frame and per hand.
void addHandsOfNormalPlay(Table& table, const std::string& which, const NormalHand& hand,
                          double count) {
  const double bytesPerFrame = hand.bytes / hand.frames;
  const double fullPerFrame = hand.fullBytes / hand.frames;
  const double bytes = hand.bytes / count;
  const double fullBytes = hand.fullBytes / count;
  table.add("4", "Normal play, " + which + ", bytes per frame", format("%.0f", bytesPerFrame),
            format("full repaint %.0f", fullPerFrame), bytesPerFrame / fullPerFrame, true);
  table.add("4", "Normal play, " + which + ", bytes per hand", format("%.0f", bytes),
            "1536 (1.5 KB)", bytes / 1536, bytes <= 1536);
  table.add("4", "Normal play, " + which + ", bytes per hand against full repaints",
            format("%.0f", bytes), format("full repaints %.0f; at most 1/20", fullBytes),
            bytes / fullBytes, bytes * 20 <= fullBytes);
}

// 4: normal play's frames, the first hand and the later ones apart, then all of them.
void addNormalPlay(Table& table, const Figures& figures) {
  const NormalHand& first = figures.first;
  const NormalHand& later = figures.later;
  addHandsOfNormalPlay(table, "first hand, after the shuffling screen", first, 1);
  addHandsOfNormalPlay(table, "hands 2 and 3, mean", later, figures.laterHands);
  const double frames = first.frames + later.frames;
  const double writes = first.writes + later.writes;
  const double wrapped = first.wrapped + later.wrapped;
  table.add("4", "Normal play, writes per frame", format("%.2f", writes / frames), "1",
            writes / frames, writes == frames);
  table.add("4", "Frames in synchronized-update sequences", format("%.0f", wrapped),
            format("frames %.0f", frames), wrapped / frames, wrapped == frames && frames > 0);
}

// 5 and 6: waiting for a key or a line, the pauses, and a key's way to the screen.
void addWaits(Table& table, const Figures& figures) {
  const ChildFigures& child = figures.child;
  const PauseRun& pause = figures.pause;
  table.add("5", format("CPU while waiting %.0f s for a key", child.idleSeconds),
            format("%.0f us", child.keyIdleCpuSeconds * 1e6), "0 (1 ms)", -1,
            child.ok && child.keyIdleCpuSeconds < 1e-3);
  table.add("5", format("Wake-ups while waiting %.0f s for a key", child.idleSeconds),
            format("%.0f", child.keyIdleWakeUps), "0", -1, child.ok && child.keyIdleWakeUps == 0);
  table.add("5", format("CPU while waiting %.0f s at a line entry", child.idleSeconds),
            format("%.0f us", child.lineIdleCpuSeconds * 1e6), "0 (1 ms)", -1,
            child.ok && child.lineIdleCpuSeconds < 1e-3);
  table.add("5", format("Wake-ups while waiting %.0f s at a line entry", child.idleSeconds),
            format("%.0f", child.lineIdleWakeUps), "0", -1, child.ok && child.lineIdleWakeUps == 0);
  table.add("5", format("A 0.75 s pause, mean of %.0f", pause.pauses),
            format("%.4f s", pause.meanSeconds), "0.75 s", pause.meanSeconds / 0.75, true);
  table.add("5", "A 0.75 s pause, worst error", format("%.2f ms", pause.worstErrorSeconds * 1e3),
            "2 ms", pause.worstErrorSeconds / 2e-3, pause.worstErrorSeconds <= 2e-3);
  table.add("5", "A 0.75 s pause, timed sleeps", format("%.2f", pause.sleepsPerPause), "1",
            pause.sleepsPerPause, pause.sleepsPerPause <= 1);
  table.add("6", format("Key to frame, median of %.0f", child.latencySamples),
            format("%.3f ms", child.latencyMedian * 1e3), "", -1, child.ok);
  table.add("6", "Key to frame, 99th percentile", format("%.3f ms", child.latency99 * 1e3), "1 ms",
            child.latency99 / 1e-3, child.ok && child.latency99 <= 1e-3);
}

// 7: the game binary's start-up, memory and size.
void addProgram(Table& table, const Figures& figures) {
  const ChildFigures& child = figures.child;
  const WholeGame& whole = figures.whole;
  const double stripped = figures.stripped;
  table.add("7", "Start-up, exec to the first frame",
            format("%.2f ms", child.firstFrameSeconds * 1e3), "10 ms",
            child.firstFrameSeconds / 10e-3, child.ok && child.firstFrameSeconds <= 10e-3);
  table.add("7", "Peak resident memory, whole automatic game",
            format("%.0f KB", whole.peakResidentKilobytes), "4096 KB",
            whole.peakResidentKilobytes / 4096, whole.ok && whole.peakResidentKilobytes <= 4096);
  table.add("7", "Stripped game binary", format("%.0f KB", stripped / 1024), "500 KB",
            stripped / 1024 / 500, stripped > 0 && stripped <= 500 * 1024);
}

// 8: the strategy lab's games, on one thread against the rules alone, and on every core.
void addLab(Table& table, const Figures& figures) {
  const double labOneRate = figures.labOne.handsPerSecond();
  const double labLongRate = figures.labLong.handsPerSecond();
  const double labAllRate = figures.labAll.handsPerSecond();
  const double engineRate = figures.engine.handsPerSecond();
  const auto cores = static_cast<double>(figures.cores);
  table.add("8", "Lab, one thread, 100-hand games from £100, hands/s", format("%.0f", labOneRate),
            format("(1) = %.0f; at least 0.9 x", engineRate), labOneRate / engineRate,
            labOneRate >= 0.9 * engineRate);
  table.add("8", format("Lab, one thread, %.0f-hand games from £1,000, hands/s", kAutomaticHands),
            format("%.0f", labLongRate), format("(1) = %.0f; at least 0.9 x", engineRate),
            labLongRate / engineRate, labLongRate >= 0.9 * engineRate);
  table.add("8", format("Lab, %.0f threads, 100-hand games, hands/s", cores),
            format("%.0f", labAllRate), "", -1, true);
  table.add("8", format("Lab, %.0f threads against one", cores),
            format("%.2f", labAllRate / labOneRate),
            format("0.8 x %.0f", cores) + format(" = %.1f", 0.8 * cores),
            labAllRate / labOneRate / (0.8 * cores), labAllRate >= 0.8 * cores * labOneRate);
}

// Whether the fixed game ended where it always has; says so when it did not.
bool signatureHolds(std::uint32_t signature) {
  if (signature == kExpectedSignature) return true;
  std::printf(
      "The signature should be %08x: the rules have changed what the game deals or "
      "pays.\n",
      kExpectedSignature);
  return false;
}

}  // namespace

// With --signature, only the fixed game's signature; otherwise every figure, then the signature.
int main(int argc, char** argv) {
  const bool signatureAlone = argc == 2 && std::string(argv[1]) == "--signature";
  if (argc > 1 && !signatureAlone) {
    std::fprintf(stderr, "usage: cardvale_bench [--signature]\n");
    return 2;
  }
  // The runs that write into the score file's directory work in one made for them.
  const WorkDirectory home;
  if (chdir(home.path().c_str()) != 0) return 1;
  if (signatureAlone) {
    const HeadlessRun game = headlessGame(kAutomaticHands);
    std::printf("%08x\n", game.signature);
    return signatureHolds(game.signature) ? 0 : 1;
  }

  const Figures figures = measure();
  Table table;
  addHeadless(table, figures);
  addTerminal(table, figures);
  addNormalPlay(table, figures);
  addWaits(table, figures);
  addProgram(table, figures);
  addLab(table, figures);
  table.print();
  // Where the fixed game ended, against where it always has.
  std::printf("Signature of the %d-hand game (chips, outcomes, cards dealt): %08x\n",
              kAutomaticHands, figures.game.signature);
  return signatureHolds(figures.game.signature) ? 0 : 1;
}
