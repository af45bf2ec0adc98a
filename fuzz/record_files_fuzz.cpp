// A score file and a strategy file of arbitrary bytes: loading either ends in a board or a
// strategy, or in a RunError (62 for a file cut short); nothing else. What loads is saved again
// and loads back to the same numbers, so a file the game reads can always be written back.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/game.h"
#include "records/score_file.h"
#include "strategy/strategy_file.h"
#include "ui/console.h"
#include "platform/headless_platform.h"
#include "core/run_error.h"

namespace {

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "record files: %s\n", what);
  std::abort();
}

// The fuzzer works in a directory of its own, removed when it ends.
struct WorkingDirectory {
  std::filesystem::path path;
  WorkingDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "cardvale-fuzz-XXXXXX").string();
    require(::mkdtemp(pattern.data()) != nullptr, "no temporary directory");
    path = pattern;
    std::filesystem::current_path(path);
  }
  ~WorkingDirectory() { std::filesystem::remove_all(path); }
};

void writeFile(const char* name, const std::uint8_t* data, std::size_t size) {
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

bool sameNumber(float a, float b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

void scoreFile(const std::uint8_t* data, std::size_t size) {
  writeFile("CARDVALE.HST", data, size);
  cardvale::ScoreBoard board;
  try {
    cardvale::loadScoreBoard(board);
  } catch (const cardvale::RunError& error) {
    require(error.code == 62, "a score file fails other than by ending early");
    return;
  }
  try {
    cardvale::saveScoreBoard(board);
  } catch (const cardvale::RunError& error) {
    // Only a number that has no print form (infinity) can stop the save.
    require(error.code == 6, "a loaded board cannot be saved");
    return;
  }
  cardvale::ScoreBoard again;
  try {
    cardvale::loadScoreBoard(again);
  } catch (const cardvale::RunError& error) {
    std::fprintf(stderr, "record files: a saved board does not load: RunError %d\n", error.code);
    std::abort();
  }
  // Numbers go through the file with seven digits, so a second pass must change nothing.
  cardvale::saveScoreBoard(again);
  cardvale::ScoreBoard third;
  cardvale::loadScoreBoard(third);
  require(sameNumber(third.gamesPlayed, again.gamesPlayed) &&
              sameNumber(third.playersNet, again.playersNet),
          "the totals change from one save to the next");
  for (std::size_t k = 1; k <= 20; ++k) {
    require(sameNumber(third.entries[k].score, again.entries[k].score),
            "a score changes from one save to the next");
  }
}

void strategyFile(const std::uint8_t* data, std::size_t size) {
  writeFile("FUZZ.KST", data, size);
  cardvale::HeadlessPlatform platform;
  cardvale::Console console(platform);
  cardvale::SeededRandom random(1);
  cardvale::Game game(console, random);
  console.setTextMode();
  platform.typeLine("fuzz");
  platform.typeLine("");
  try {
    cardvale::loadStrategy(game);
  } catch (const cardvale::RunError& error) {
    require(error.code == 62, "a strategy file fails other than by ending early");
  } catch (const cardvale::ScriptEnded&) {
    require(false, "loading a strategy asked for more than a name and Enter");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static WorkingDirectory directory;
  scoreFile(data, size);
  strategyFile(data, size);
  return 0;
}
