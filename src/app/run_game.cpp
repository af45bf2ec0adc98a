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
    game.setUnderWay(true);
    askOpeningQuestions(game);
    game.state.playing = true;
    shuffleShoe(game);
    playHands(game);
    showEndOfGame(game);
    return ExitStatus::Normal;
  } catch (const RunError& error) {
    game.setUnderWay(false);
    handleRunError(game, error);
    return ExitStatus::Failed;
  } catch (const std::bad_alloc&) {
    game.setUnderWay(false);
    // What was being built is gone by now, so the error screen has room to be shown.
    handleRunError(game, RunError{kOutOfMemory, currentStep});
    return ExitStatus::Failed;
  }
}

}  // namespace cardvale
