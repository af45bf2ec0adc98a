#include "app/opening_questions.h"

#include "core/cp437_text.h"
#include "engine/stake_rules.h"
#include "engine/table_rules.h"
#include "strategy/auto_player.h"
#include "strategy/strategy_setup.h"
#include "ui/console.h"

namespace cardvale {

// Each question is asked again until its answer is valid; only the stake says why.
void askOpeningQuestions(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;

  while (state.playerName.empty()) state.playerName = console.inputText(" Enter your name:", false);
  console.endLine();

  while (state.chips < 20 || state.chips > 1000) {
    state.chips = console.inputNumber(
        " How much money do you want to take to the casino? (£20-£1,000) £"_cp437, false);
  }
  state.startChips = state.chips;
  state.maxChips = state.chips;
  console.endLine();

  state.stake = 0;
  while (!validStake(state.stake, kFirstMaximumStake)) {
    state.stake =
        console.inputNumber(" How much do you want to stake on each hand (£5-£25) £"_cp437, false);
    if (!isWholeFives(state.stake)) {
      console.printText(" It must be a multiple of £5 (£5, £10 etc)"_cp437);
      console.endLine();
    }
  }
  console.endLine();

  float modeAnswer = 0;
  while (modeAnswer < kFirstModeAnswer || modeAnswer > kLastModeAnswer) {
    modeAnswer = console.inputNumber(
        " Do you want to play each hand (1) or test an automatic strategy (2)", true);
  }
  state.mode = playModeOfAnswer(modeAnswer);
  if (isAutomaticGame(state)) {
    setUpStrategy(game);
    state.playerName += " [Auto " + state.strategy.fileName + "]";
    game.autoPlayer = AutoPlayerHooks{decideTurnKey, decideBetweenHandsKey};
  }
}

}  // namespace cardvale
