#include "engine/between_hands.h"

#include <cassert>
#include <string>

#include "core/cp437_text.h"
#include "core/number_forms.h"
#include "core/run_error.h"
#include "engine/key_text.h"
#include "engine/stake_rules.h"
#include "engine/table_rules.h"
#include "ui/colors.h"
#include "ui/number_printing.h"

namespace cardvale {

namespace {
// The stake change's question and, below it, its answer.
constexpr Row kStakeQuestionRow{12}, kStakeAnswerRow{13};
}  // namespace

void betweenHands(Game& game) {
  markStep(Step::kBetweenHands);
  GameState& state = game.state;
  Console& console = game.console;
  console.setColors(color::kLightGreen, color::kGreen);
  static constexpr char kPrompt[] =
      " Press S to change stake, Q to quit or any other key for another hand.";
  console.printText(kPrompt);
  // The automatic player answers for itself.
  if (!isAutomaticGame(state)) {
    console.ask(Question{kPrompt, AnswerKind::StakeQuitOrHand, {}});
  }
  console.endLine();

  // In automatic mode the key read is always replaced, so the loop ends on its first pass.
  state.lastKey.clear();
  do {
    state.lastKey = console.pollKey();
    if (isAutomaticGame(state)) {
      assert(game.autoPlayer.decideBetweenHandsKey != nullptr);
      state.lastKey = game.autoPlayer.decideBetweenHandsKey(game);
    }
  } while (state.lastKey.empty());

  const float maxStake = maxStakeFor(state.chips);
  capitalizeKey(state.lastKey);
  const bool quit = keyIs(state.lastKey, 'Q');
  // A stake above the maximum must be changed, unless no stake at all could be valid.
  if (!quit && state.stake > maxStake && state.chips >= kMinimumStake) state.lastKey = 'S';
  if (quit) state.playing = false;
  if (keyIs(state.lastKey, 'S') && state.chips >= kMinimumStake) {
    changeStake(game, maxStake);
  }
}

void changeStake(Game& game, float maxStake) {
  markStep(Step::kStakeChange);
  GameState& state = game.state;
  Console& console = game.console;
  state.stake = 0;
  const std::string rule = console.narrating() ? stakeRule(maxStake) : std::string();
  const std::string question =
      console.narrating() ? std::string("Enter new stake (£ 5 - £ "_cp437) + numberWords(maxStake) +
                                std::string(" and must be a multiple of £5) £"_cp437)
                          : std::string();
  while (!validStake(state.stake, maxStake)) {
    console.moveCursor(kStakeQuestionRow, kTextColumn);
    console.printText("Enter new stake (£ 5 - £"_cp437);
    printNumber(console, maxStake);
    console.printText("and must be a multiple of £5)"_cp437);
    console.endLine();
    // Blanks out the earlier answer.
    console.moveCursor(kStakeAnswerRow, kTextColumn);
    console.printText(std::string(70, ' '));
    console.endLine();
    console.moveCursor(kStakeAnswerRow, kTextColumn);
    console.ask(Question{question, AnswerKind::Number, rule});
    state.stake = console.inputNumber("£"_cp437, false);
    if (!validStake(state.stake, maxStake)) console.refuse(rule);
  }
}

}  // namespace cardvale
