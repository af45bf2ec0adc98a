#pragma once
// A game on the headless console for the strategy tests, in a fresh working directory of its own,
// with the screen that the opening questions leave: black on light grey.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/run_game.h"
#include "core/run_error.h"
#include "engine/card_tables.h"
#include "engine/game.h"
#include "platform/headless_platform.h"
#include "support/game_tables.h"
#include "support/headless_game.h"
#include "support/script_end.h"
#include "support/sequence_random.h"
#include "support/temp_directory.h"
#include "ui/console.h"

namespace cardvale {

using testing::runsToEnd;

class StrategyTest : public HeadlessGameTest {
 protected:
  StrategyTest()
      : HeadlessGameTest(std::make_unique<SequenceRandom>(std::vector<float>{0.25f, 0.75f})) {}
  void SetUp() override {
    HeadlessGameTest::SetUp();

    GameState& state = game.state;
    setConstants(state);
    loadTables(state);
    state.playerName = "Ann";
    state.chips = 200;
    console.setTextMode();
    console.setColors(color::kBlack, color::kLightGray, color::kLightGray);
    console.clearScreen();
  }
  // The saved strategy that the file tests start from.
  static std::string fixture(const std::string& name) {
    return readFile(std::string(CARDVALE_SOURCE_DIR) + "/tests/strategy/fixtures/" + name);
  }
};

// The text as a whole row of 80 characters.
inline std::string padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

// The colours of a light-grey row whose first length cells are in the given foreground.
inline std::string greyRow(int foreground, std::size_t length) {
  if (foreground == 0 || length == 0) return "0/7*80";
  std::string runs = std::to_string(foreground) + "/7*" + std::to_string(length);
  if (length < 80) runs += " 0/7*" + std::to_string(80 - length);
  return runs;
}

}  // namespace cardvale
