#include "engine/settlement.h"

#include "engine/table_rules.h"
#include "ui/colors.h"

namespace cardvale {

namespace {

// Sets the outcome, prints its message on the prompt line and moves the chips by the amount.
void settleAs(Game& game, HandOutcome outcome, const char* message, float chipsChange) {
  game.state.outcome = outcome;
  game.console.printText(message);
  game.console.say(message);
  game.console.endLine();
  game.state.chips += chipsChange;
}

}  // namespace

void settleHand(Game& game) {
  GameState& state = game.state;
  game.console.moveCursor(kPromptRow, Column{1});
  game.console.setColors(color::kLightGreen, color::kGreen);
  state.outcome = NoOutcome;
  const float player = state.totals[kPlayer];
  const float dealer = state.totals[kDealer];
  const float wager = state.stakeMultiplier * state.stake;

  // A blackjack pays one and a half times the stake, never doubled.
  if (state.blackjack[kPlayer]) {
    settleAs(game, PlayerBlackjack, " B L A C K J A C K !!! - You win!", state.stake / 2 * 3);
  }
  if (player > kBustLimit) settleAs(game, LosePlayerBust, " You lose - you're bust!", -wager);
  if (dealer > kBustLimit && state.outcome == NoOutcome)
    settleAs(game, WinDealerBust, " You win!!!", wager);
  if (state.blackjack[kDealer] && !state.blackjack[kPlayer] && state.outcome == NoOutcome) {
    settleAs(game, LoseDealerBlackjack, " You lose.", -wager);
  }
  if (player == dealer && state.outcome == NoOutcome) settleAs(game, HandsTied, " Hand tied.", 0);
  if (dealer < player && state.outcome == NoOutcome) {
    settleAs(game, WinDealerNotBust, " You win!!!", wager);
  }
  if (player < dealer && state.outcome == NoOutcome)
    settleAs(game, LoseNotBust, " You lose.", -wager);
  state.outcomeCounts[state.outcome] += 1;
}

}  // namespace cardvale
