#include "app/run_game.h"

#include <new>

#include "app/end_of_game.h"
#include "app/error_screen.h"
#include "core/cp437_text.h"
#include "engine/between_hands.h"
#include "engine/card_tables.h"
#include "engine/deal_hand.h"
#include "engine/dealer_turn.h"
#include "engine/player_turn.h"
#include "engine/settlement.h"
#include "engine/shoe.h"
#include "engine/stake_rules.h"
#include "engine/status_line.h"
#include "engine/table_rules.h"
#include "strategy/auto_player.h"
#include "strategy/strategy_setup.h"
#include "version.h"

namespace cardvale {

void setConstants(GameState& state) {
  state.version = kVersionNumber;
  state.year = 2003;
  state.title = "Cardvale";
  state.shadeChar = "░"_cp437;
  state.pauseSeconds = 0.75f;
}

void startUp(Game& game) {
  GameState& state = game.state;
  loadCreditName(state);
  setConstants(state);
  // The generator was seeded from the time of day before the game was handed to us.
  loadCardTables(state);

  BannerText banner = bannerOf(state);
  showTitleBanner(game.console, game.random, banner);
  game.console.endLine();
  showRules(game.console);
  waitForEnter(game.console);
  showTitleBanner(game.console, game.random, banner);
  game.console.endLine();
}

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

  while (state.mode < 1 || state.mode > 2) {
    state.mode = console.inputNumber(
        " Do you want to play each hand (1) or test an automatic strategy (2)", true);
  }
  if (isAutomaticGame(state)) {
    setUpStrategy(game);
    state.playerName += " [Auto " + state.strategy.fileName + "]";
    game.autoPlayer = AutoPlayerHooks{decideTurnKey, decideBetweenHandsKey};
  }
}

void playHand(Game& game) {
  GameState& state = game.state;
  dealHand(game);
  playerTurn(game);
  dealerTurn(game);
  settleHand(game);
  showStatusLine(game);
  betweenHands(game);
  if (state.chips > state.maxChips) state.maxChips = state.chips;
  if (shoeNeedsRebuild(state)) shuffleShoe(game);
  if (state.chips < kMinimumStake) state.playing = false;
}

// Hands until the game ends, out of line: in the browser's build a call inside the try block
// goes out through JavaScript, so it is made once a game rather than once a hand.
[[gnu::noinline]] void playHands(Game& game) {
  while (game.state.playing) playHand(game);
}

ExitStatus runGame(Game& game) {
  // The page plays game after game in one program: each starts its steps afresh.
  markStep(Step::kStartUp);
  try {
    startUp(game);
    askOpeningQuestions(game);
    game.state.playing = true;
    shuffleShoe(game);
    playHands(game);
    showEndOfGame(game);
    return ExitStatus::Normal;
  } catch (const RunError& error) {
    handleRunError(game, error);
    return ExitStatus::Failed;
  } catch (const std::bad_alloc&) {
    // What was being built is gone by now, so the error screen has room to be shown.
    handleRunError(game, RunError{kOutOfMemory, currentStep});
    return ExitStatus::Failed;
  }
}

}  // namespace cardvale
