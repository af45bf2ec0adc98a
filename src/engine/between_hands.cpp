#include "engine/between_hands.h"

#include <cassert>
#include <cmath>
#include <string>

#include "core/run_error.h"
#include "engine/key_text.h"
#include "ui/number_printing.h"

namespace cardvale {

namespace {

constexpr float kMinimumStake = 5;

// At least the minimum, within the maximum, and a whole multiple of 5.
bool validStake(float stake, float maxStake) {
  return stake >= kMinimumStake && stake <= maxStake && stake / 5 == std::floor(stake / 5);
}

}  // namespace

void betweenHands(Game& game) {
  markStep(Step::kBetweenHands);
  GameState& state = game.state;
  Console& console = game.console;
  console.setColors(10, 2);
  console.printText(" Press S to change stake, Q to quit or any other key for another hand.");
  console.endLine();

  // In automatic mode the key read is always replaced, so the loop ends on its first pass.
  state.lastKey.clear();
  do {
    state.lastKey = console.pollKey();
    if (state.mode == 2) {
      assert(game.autoPlayer.decideBetweenHandsKey != nullptr);
      state.lastKey = game.autoPlayer.decideBetweenHandsKey(game);
    }
  } while (state.lastKey.empty());

  const float maxStake = maxStakeFor(state.chips);
  const bool quit = keyIs(state.lastKey, 'Q') || keyIs(state.lastKey, 'q');
  // A stake above the maximum must be changed, unless no stake at all could be valid.
  if (!quit && state.stake > maxStake && state.chips >= kMinimumStake) state.lastKey = "S";
  if (quit) state.playing = 0;
  if ((keyIs(state.lastKey, 'S') || keyIs(state.lastKey, 's')) && state.chips >= kMinimumStake) {
    changeStake(game, maxStake);
  }
}

// The order matters: the 25 floor and 50 cap come before the limit of the chips held.
float maxStakeFor(float chips) {
  float m = 5 * std::floor(chips / 20 + 0.5f);
  if (m < 25) m = 25;
  if (m > 50) m = 50;
  if (chips < m) m = chips;
  return m;
}

void changeStake(Game& game, float maxStake) {
  markStep(Step::kStakeChange);
  GameState& state = game.state;
  Console& console = game.console;
  state.stake = 0;
  while (!validStake(state.stake, maxStake)) {
    console.moveCursor(12, 2);
    console.printText("Enter new stake (\x9c 5 - \x9c");
    printNumber(console, maxStake);
    console.printText(
        "and must be a multiple of \x9c"
        "5)");
    console.endLine();
    // Blanks out the earlier answer.
    console.moveCursor(13, 2);
    console.printText(std::string(70, ' '));
    console.endLine();
    console.moveCursor(13, 2);
    state.stake = console.inputNumber("\x9c", false);
  }
}

}  // namespace cardvale
