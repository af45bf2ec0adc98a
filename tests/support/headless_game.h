#pragma once
// A whole game on the headless console in a folder of its own: the fixture of the tests that
// play from the title screen on.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/run_game.h"
#include "platform/headless_platform.h"
#include "support/files.h"
#include "support/script_end.h"
#include "support/shipped_score_file.h"
#include "support/temp_directory.h"

namespace cardvale {

class HeadlessGameTest : public InTempDirectory {
 protected:
  explicit HeadlessGameTest(std::unique_ptr<Random> gameRandom)
      : ownedRandom_(std::move(gameRandom)) {}

  HeadlessPlatform platform;
  Console console{platform};

 private:
  std::unique_ptr<Random> ownedRandom_;

 protected:
  Random& random{*ownedRandom_};
  Game game{console, random};

  const Screen& screen() const { return console.screen(); }
  // The score file the game ships with, in the test's folder.
  static void shipScoreFile() { testing::shipScoreFile(); }
  // Plays until the script ends; returns the exit status, or -1 when the game still waits.
  int play() {
    int status = -1;
    testing::runsToEnd([&] { status = exitCode(runGame(game)); });
    return status;
  }
};

}  // namespace cardvale
